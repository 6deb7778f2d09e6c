/*
 * Reads and writes the page and folder lists of a vault's manifest. Each public operation passes
 * guarded a failure message and a fallback value, opens a ManifestSession, loads the manifest and
 * stops when load returns null, then edits and saves. Writers check the new entry against the
 * invariants first, then call changedEntry before edit() and touchAndSave(). The exception is a
 * page entry that differs only in updatedAt, which goes through editDeferred and
 * touchAndSaveDeferred.
 */
#include "vault/manifest_entries.hpp"

#include <algorithm>

#include "vantelo/json/json.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/manifest_invariants.hpp"
#include "vault/manifest_session.hpp"
#include "vault/timestamps.hpp"
#include "vault/uuid.hpp"

namespace vantelo::core::entries {

namespace {

/** Replaces the entry with the same id in place, or appends it. */
void upsert(boost::json::array& list, const boost::json::object& entry) {
  const auto id = textAt(entry, "id").value_or("");
  // Replacing in place keeps the list order, so an updated entry does not move to the end.
  if (const auto position = findById(list, id)) {
    list[*position] = entry;
  } else {
    list.push_back(entry);
  }
}

/**
 * Whether the new entry differs from the stored one in `updatedAt` alone: the
 * stamp the interface sets after a page save, which the page file holds too.
 */
bool onlyRestamps(const boost::json::array& pages, const boost::json::object& entry) {
  const auto position = findById(pages, textAt(entry, "id").value_or(""));
  // A page not yet listed, or a stored entry that is not an object, is never a mere restamp.
  if (!position || !pages[*position].is_object()) return false;
  const auto& stored = pages[*position].get_object();
  // Equal sizes plus every new key being present in the stored entry mean both have the same keys.
  // For example, stored {id, title, updatedAt: T1} and new {id, title, updatedAt: T2} give true,
  // while adding an icon field changes the size and gives false.
  if (stored.size() != entry.size()) return false;
  return std::all_of(entry.begin(), entry.end(), [&](const auto& field) {
    const auto* old = stored.if_contains(field.key());
    return old != nullptr && (field.key() == "updatedAt" || *old == field.value());
  });
}

}  // namespace

boost::json::array loadManifestList(EngineContext& engine, const ServiceLog& log,
                                    std::string_view vaultPath, std::string_view key,
                                    std::string_view failureMessage) {
  return guarded(log, failureMessage, boost::json::array(), [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return boost::json::array();
    const auto* list = loaded->if_contains(key);
    // A missing key gives an empty array rather than a failure.
    return list == nullptr ? boost::json::array() : replyCopy(list->get_array());
  });
}

std::shared_ptr<const std::string> loadManifestListText(EngineContext& engine,
                                                        const ServiceLog& log,
                                                        std::string_view vaultPath,
                                                        std::string_view key,
                                                        std::string_view failureMessage) {
  // This one "[]" text serves both as the guarded fallback and as the reply when the manifest does
  // not load.
  auto empty = std::make_shared<const std::string>("[]");
  return guarded(log, failureMessage, empty, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return empty;
    const std::string name(key);
    // The text is made under the name "list:" plus the key, e.g. "list:pages"; a missing key
    // serializes as "[]", matching the fallback.
    return manifest.file().madeText("list:" + name, [&name](const boost::json::value& document) {
      const auto* list = document.get_object().if_contains(name);
      return list == nullptr ? std::string("[]") : json::stringify(*list, 0);
    });
  });
}

boost::json::array loadVaultPages(EngineContext& engine, const LogSink& sink,
                                  std::string_view vaultPath) {
  return loadManifestList(engine, ServiceLog(sink, kVaultService), vaultPath, "pages",
                          "Failed to load vault pages:");
}

bool storePageEntry(EngineContext& engine, ManifestSession& manifest, const ServiceLog& log,
                    std::string_view vaultPath, const boost::json::object& page) {
  // The caller's session is used, so the load, the check and the edit below all act on the same
  // manifest state.
  const auto* loaded = manifest.load();
  if (loaded == nullptr) return false;
  // The check runs before any edit, so a refused entry leaves the manifest untouched.
  if (const auto broken = invariants::pageEntryBreak(engine, vaultPath, *loaded, page)) {
    log("Refusing a page entry that would break the manifest:", {*broken});
    return false;
  }
  // A new stamp alone loses nothing in a crash: it may wait for the write-out
  // without a journal record (every page save makes one).
  if (onlyRestamps(loaded->at("pages").get_array(), page)) {
    // onlyRestamps compared against the entry as stored, before upsert replaces it here.
    upsert(manifest.editDeferred()["pages"].get_array(), page);
    return manifest.touchAndSaveDeferred();
  }
  // Any change beyond updatedAt, a new page included, is recorded with changedEntry and written
  // with touchAndSave.
  manifest.changedEntry("pages", textAt(page, "id").value_or(""));
  upsert(manifest.edit()["pages"].get_array(), page);
  return manifest.touchAndSave();
}

bool savePageReference(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                       const boost::json::object& page) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to save page reference:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    return storePageEntry(engine, manifest, log, vaultPath, page);
  });
}

bool deletePageReference(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                         std::string_view pageId) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to delete page reference:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    // Deleting a page that is not listed returns false without editing the manifest.
    if (loaded == nullptr || !findById(loaded->at("pages").get_array(), pageId)) return false;
    manifest.changedEntry("pages", pageId);
    auto& pages = manifest.edit()["pages"].get_array();
    // remove_if drops every entry with this id, so duplicates go as well.
    pages.erase(std::remove_if(pages.begin(), pages.end(),
                               [&](const auto& entry) { return hasId(entry, pageId); }),
                pages.end());
    return manifest.touchAndSave();
  });
}

boost::json::array loadVaultFolders(EngineContext& engine, const LogSink& sink,
                                    std::string_view vaultPath) {
  return loadManifestList(engine, ServiceLog(sink, kVaultService), vaultPath, "folders",
                          "Failed to load vault folders:");
}

bool saveFolderReference(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                         const boost::json::object& folder) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to save folder reference:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return false;
    // Unlike the page check, the folder check needs only the loaded manifest and the entry.
    if (const auto broken = invariants::folderEntryBreak(*loaded, folder)) {
      log("Refusing a folder entry that would break the manifest:", {*broken});
      return false;
    }
    manifest.changedEntry("folders", textAt(folder, "id").value_or(""));
    upsert(listAt(manifest.edit(), "folders"), folder);
    return manifest.touchAndSave();
  });
}

boost::json::value createFolder(EngineContext& engine, const LogSink& sink,
                                std::string_view vaultPath, std::string_view name,
                                const FolderOptions& options) {
  const ServiceLog log(sink, kPageService);
  return guarded(log, "Failed to create folder:", boost::json::value(),
                 [&]() -> boost::json::value {
                   // createdAt and updatedAt share one timestamp, so they are equal on a new
                   // folder.
                   const std::string now = nowIsoTimestamp();
                   boost::json::object folder{{"id", newUuid()}, {"name", name}};
                   if (options.icon) folder["icon"] = *options.icon;
                   if (options.parentId) folder["parentId"] = *options.parentId;
                   folder["createdAt"] = now;
                   folder["updatedAt"] = now;
                   // A failed save returns JSON null, the same value as the fallback given to
                   // guarded.
                   if (!saveFolderReference(engine, sink, vaultPath, folder)) return nullptr;
                   return folder;
                 });
}

}  // namespace vantelo::core::entries
