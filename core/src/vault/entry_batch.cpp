/*
 * Adds a batch of folder and page entries to a vault manifest, checking the whole batch before
 * anything is changed. A Scratch holds copies of the manifest's pages, folders and trash lists and
 * the ids already listed. Each batch entry is checked against those copies and then appended to
 * them, so later entries see earlier ones. Only when every entry passes does addEntries take the
 * manifest for editing, append the entries, mark each one changed and save once; guarded turns any
 * thrown error into a logged false.
 */
#include "vault/entry_batch.hpp"

#include <optional>
#include <string>
#include <unordered_set>

#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/manifest_invariants.hpp"
#include "vault/manifest_session.hpp"

namespace vantelo::core::entries {

namespace {

// A missing key or a non-list value gives an empty list, so a hand-edited manifest without one of
// these lists is still checked.
boost::json::array listCopy(const boost::json::object& manifest, std::string_view key) {
  const auto* list = manifest.if_contains(key);
  return list != nullptr && list->is_array() ? list->get_array() : boost::json::array();
}

/**
 * The lists the manifest's promises are about, copied so each entry of the
 * batch can be checked with the ones before it in place, before anything
 * touches the cached manifest.
 */
class Scratch {
 public:
  explicit Scratch(const boost::json::object& manifest)
      : lists_{{"pages", listCopy(manifest, "pages")},
               {"folders", listCopy(manifest, "folders")},
               {"trash", listCopy(manifest, "trash")}} {
    // Only page and folder ids count as listed; ids found only in trash are not collected here.
    for (const auto* key : {"pages", "folders"}) {
      for (const auto& entry : lists_.at(key).get_array()) {
        if (const auto id = textAt(entry, "id")) ids_.emplace(*id);
      }
    }
  }

  std::optional<std::string> add(EngineContext& engine, std::string_view vaultPath,
                                 std::string_view key, const boost::json::object& entry) {
    // An entry without a text id is checked as the id "", so a second such entry in one batch is
    // refused as a duplicate.
    const std::string id(textAt(entry, "id").value_or(""));
    if (ids_.contains(id)) return "id " + id + " is already listed";
    // Any key other than "pages" is checked with the folder rules.
    auto broken = key == "pages" ? invariants::pageEntryBreak(engine, vaultPath, lists_, entry)
                                 : invariants::folderEntryBreak(lists_, entry);
    if (broken) return broken;
    // The entry joins the copies only after it passes, so a later folder may name it as its
    // parent.
    ids_.insert(id);
    lists_[key].get_array().push_back(entry);
    return std::nullopt;
  }

 private:
  boost::json::object lists_;
  std::unordered_set<std::string> ids_;
};

}  // namespace

bool addEntries(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                const boost::json::array& folders, const boost::json::array& pages) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to add entries:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return false;
    Scratch scratch(*loaded);
    // Folders go first, so each page is checked with the batch's folders already in the copies.
    for (const auto& [key, list] : {std::pair{"folders", &folders}, std::pair{"pages", &pages}}) {
      for (const auto& entry : *list) {
        // A non-object entry makes as_object throw, which guarded logs and turns into false.
        if (const auto broken = scratch.add(engine, vaultPath, key, entry.as_object())) {
          log("Refusing a batch of entries that would break the manifest:", {*broken});
          return false;
        }
      }
    }
    // An empty batch succeeds without editing or writing the manifest.
    if (folders.empty() && pages.empty()) return true;
    auto& edited = manifest.edit();
    for (const auto& folder : folders) {
      // listAt creates the folders list when the manifest has none and throws when that key holds
      // something else.
      listAt(edited, "folders").push_back(folder);
      manifest.changedEntry("folders", textAt(folder, "id").value_or(""));
    }
    for (const auto& page : pages) {
      edited["pages"].get_array().push_back(page);
      manifest.changedEntry("pages", textAt(page, "id").value_or(""));
    }
    // The single write for the whole batch.
    return manifest.touchAndSave();
  });
}

}  // namespace vantelo::core::entries
