/*
 * Finds and handles what other programs left in a vault folder. listedPageIds and vaultId read the
 * manifest with a log that drops every message and give nothing when it cannot be loaded.
 * outsideFiles scans the vault root and its meta folder for unlisted page files and sync-tool
 * conflict copies. adoptFoundPage and mergeManifestCopy add entries to the live manifest,
 * readConflictCopy and dismissConflictCopy accept only the bare names copyPath resolves, and
 * restoreVanishedPages and acceptVanishedPages handle listed pages whose files are gone, then
 * release the manifest's held writes.
 */
#include "vault/outside_files.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>
#include <vector>

#include "vantelo/json/json.hpp"
#include "vault/document_shapes.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/manifest_entries.hpp"
#include "vault/manifest_invariants.hpp"
#include "vault/manifest_session.hpp"
#include "vault/timestamps.hpp"
#include "vault/trash.hpp"
#include "vault/vault_layout.hpp"
#include "watch/vault_watcher.hpp"

namespace vantelo::core::outside {

namespace {

// Every message goes nowhere, so the lookup helpers stay silent even when loading fails.
const LogSink& quietSink() {
  static const LogSink sink = [](std::string_view) {};
  return sink;
}

bool endsWith(std::string_view text, std::string_view end) {
  // An ending longer than the text never matches, which keeps the substr start in range.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/** The page a conflict copy's name belongs to: `<id>.sync-conflict-…json`, `<id> (… conflicted copy
 * …).json`. */
std::optional<std::string> pageOfCopy(std::string_view name) {
  // The page id is taken as the first 36 characters. A name of 36 characters or fewer cannot hold
  // an id and a suffix as well. For "<id>.sync-conflict-x.json", those 36 characters are checked
  // with isEngineId.
  constexpr std::size_t kIdLength = 36;
  if (name.size() <= kIdLength) return std::nullopt;
  const auto id = name.substr(0, kIdLength);
  return isEngineId(id) ? std::optional<std::string>(id) : std::nullopt;
}

/** A conflict copy's path, for a bare name sync tools use: never a path elsewhere. */
std::optional<std::filesystem::path> copyPath(std::string_view vaultPath, std::string_view name) {
  // Slashes, "." and "..", names the watcher does not count as conflict copies, and names not
  // ending in ".json" are all refused. The result is therefore always a direct child of the vault
  // root or of its meta folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == ".." ||
      !watch::isConflictCopyName(name) || !endsWith(name, ".json")) {
    return std::nullopt;
  }
  // A name starting with "vault" is a copy of the manifest and lives in the meta folder; every
  // other copy sits beside the page files at the root.
  const bool manifestCopy = name.starts_with("vault");
  return (manifestCopy ? vaultMetaDir(vaultPath) : std::filesystem::path(vaultPath)) /
         std::string(name);
}

std::vector<fs::DirEntry> filesIn(EngineContext& engine, const std::filesystem::path& folder) {
  // A folder that cannot be listed counts as empty, so a missing meta folder simply adds no
  // copies.
  try {
    return engine.files.listDirectory(folder);
  } catch (const fs::FsError&) {
    return {};
  }
}

/** Listed pages whose files are gone. */
std::vector<std::string> vanishedPages(EngineContext& engine, std::string_view vaultPath,
                                       const boost::json::object& manifest) {
  std::vector<std::string> vanished;
  for (const auto& entry : manifest.at("pages").get_array()) {
    const auto id = textAt(entry, "id");
    // Only entries with an engine-shaped id are checked, so a malformed entry is never reported as
    // vanished.
    if (id && isEngineId(*id) && !engine.files.exists(pageFilePath(vaultPath, *id))) {
      vanished.emplace_back(*id);
    }
  }
  return vanished;
}

}  // namespace

std::optional<std::unordered_set<std::string>> listedPageIds(EngineContext& engine,
                                                             std::string_view vaultPath) {
  const ServiceLog log(quietSink(), kVaultService);
  return guarded(log, "", std::optional<std::unordered_set<std::string>>(),
                 [&]() -> std::optional<std::unordered_set<std::string>> {
                   ManifestSession manifest(engine, vaultPath, log);
                   const auto* loaded = manifest.load();
                   // A missing or unreadable manifest gives nothing, not an empty set, so callers
                   // can tell "none listed" from "unknown".
                   if (loaded == nullptr) return std::nullopt;
                   std::unordered_set<std::string> ids;
                   for (const auto& entry : loaded->at("pages").get_array()) {
                     // Any entry with a text id counts, whether or not it is engine-shaped.
                     if (const auto id = textAt(entry, "id")) ids.emplace(*id);
                   }
                   return ids;
                 });
}

std::optional<std::string> vaultId(EngineContext& engine, std::string_view vaultPath) {
  const ServiceLog log(quietSink(), kVaultService);
  return guarded(log, "", std::optional<std::string>(), [&]() -> std::optional<std::string> {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return std::nullopt;
    // A `vault.id` that is missing or not text gives nothing.
    const auto id = textAt(loaded->at("vault"), "id");
    return id ? std::optional<std::string>(*id) : std::nullopt;
  });
}

boost::json::object outsideFiles(EngineContext& engine, const LogSink& sink,
                                 std::string_view vaultPath) {
  const ServiceLog log(sink, kVaultService);
  boost::json::object result{{"foundPages", boost::json::array()},
                             {"conflictCopies", boost::json::array()},
                             {"writesHeld", engine.store.writesHeld(vaultManifestPath(vaultPath))}};
  const auto listed = listedPageIds(engine, vaultPath);
  // Without the listed ids, found pages cannot be judged, so both lists stay empty and only
  // writesHeld is reported.
  if (!listed) return result;
  auto& found = result["foundPages"].get_array();
  auto& copies = result["conflictCopies"].get_array();
  for (const auto& entry : filesIn(engine, vaultPath)) {
    if (!entry.isFile || !endsWith(entry.name, ".json")) continue;
    // Conflict copies are sorted out first, so they are never offered as found pages.
    if (watch::isConflictCopyName(entry.name)) {
      boost::json::object copy{{"name", entry.name}};
      if (const auto page = pageOfCopy(entry.name)) copy["pageId"] = *page;
      copies.push_back(std::move(copy));
      continue;
    }
    // Drops the five characters of ".json": "<36-character id>.json" leaves the id.
    const std::string id = entry.name.substr(0, entry.name.size() - 5);
    // Names not shaped like ids are skipped, and so are pages the manifest already lists.
    if (!isEngineId(id) || listed->contains(id)) continue;
    std::string title;
    try {
      const auto file = json::parse(
          readVaultFile(engine.files, vaultPath, pageFilePath(vaultPath, id), kMaxJsonFileBytes));
      if (pageFileProblem(file)) continue;
      // A page file without a title is offered with an empty one.
      title = std::string(textAt(file.at("page"), "title").value_or(""));
    } catch (const std::exception&) {
      continue;  // a damaged file is not offered as a page
    }
    found.push_back(boost::json::object{{"pageId", id}, {"title", title}});
  }
  // The meta folder is searched only for the manifest's conflict copies, which carry no pageId.
  for (const auto& entry : filesIn(engine, vaultMetaDir(vaultPath))) {
    if (entry.isFile && entry.name.starts_with("vault") && watch::isConflictCopyName(entry.name)) {
      copies.push_back(boost::json::object{{"name", entry.name}});
    }
  }
  return result;
}

boost::json::value adoptFoundPage(EngineContext& engine, const LogSink& sink,
                                  std::string_view vaultPath, std::string_view pageId) {
  const ServiceLog log(sink, kVaultService);
  return guarded(
      log, "Failed to add found page:", boost::json::value(), [&]() -> boost::json::value {
        // The id becomes a file name, so only engine-shaped ids are read.
        if (!isEngineId(pageId)) return nullptr;
        const auto file = json::parse(readVaultFile(
            engine.files, vaultPath, pageFilePath(vaultPath, pageId), kMaxJsonFileBytes));
        if (auto problem = pageFileProblem(file)) {
          log("Failed to add found page:", {*problem});
          return nullptr;
        }
        const auto& page = file.at("page");
        const std::string now = nowIsoTimestamp();
        boost::json::object entry{{"id", pageId},
                                  {"title", textAt(page, "title").value_or("")},
                                  {"filename", std::string(pageId) + ".json"}};
        for (const auto* key : {"icon", "iconType"}) {
          if (const auto* value = page.get_object().if_contains(key)) entry[key] = *value;
        }
        // Times the file lacks both take the same moment, so createdAt equals updatedAt.
        entry["createdAt"] = textAt(page, "createdAt").value_or(now);
        entry["updatedAt"] = textAt(page, "updatedAt").value_or(now);
        // The manifest is opened only after the page file was read and checked, so a bad file
        // leaves the manifest untouched.
        ManifestSession manifest(engine, vaultPath, log);
        if (manifest.load() == nullptr) return nullptr;
        // A page that is already listed gives null instead of a second entry.
        if (findById(manifest.load()->at("pages").get_array(), pageId)) return nullptr;
        if (!entries::storePageEntry(engine, manifest, log, vaultPath, entry)) return nullptr;
        return entry;
      });
}

boost::json::value readConflictCopy(EngineContext& engine, const LogSink& sink,
                                    std::string_view vaultPath, std::string_view name) {
  const ServiceLog log(sink, kVaultService);
  return guarded(
      log, "Failed to read conflict copy:", boost::json::value(), [&]() -> boost::json::value {
        const auto path = copyPath(vaultPath, name);
        if (!path) {
          log("Refusing a file that is not a conflict copy:", {name});
          return nullptr;
        }
        // The copy is read with the manifest's size cap, even when it is a page's copy.
        return json::parse(readVaultFile(engine.files, vaultPath, *path, kMaxManifestBytes));
      });
}

boost::json::value mergeManifestCopy(EngineContext& engine, const LogSink& sink,
                                     std::string_view vaultPath, std::string_view name) {
  const ServiceLog log(sink, kVaultService);
  return guarded(
      log, "Failed to merge the manifest's conflict copy:", boost::json::value(),
      [&]() -> boost::json::value {
        const auto path = copyPath(vaultPath, name);
        // Only copies named as manifest copies are merged; page copies are refused here.
        if (!path || !name.starts_with("vault")) {
          log("Refusing a file that is not a conflict copy of the manifest:", {name});
          return nullptr;
        }
        const auto copy =
            json::parse(readVaultFile(engine.files, vaultPath, *path, kMaxManifestBytes));
        // Only the top-level shape is checked here; the checks on each entry below decide what is
        // taken.
        if (!copy.is_object()) {
          log("The conflict copy is not a manifest:", {name});
          return nullptr;
        }
        ManifestSession manifest(engine, vaultPath, log);
        const auto* loaded = manifest.load();
        if (loaded == nullptr) return nullptr;
        // The lists the manifest's promises are about, grown as entries come back.
        const auto listOf = [&](std::string_view key) {
          const auto* list = loaded->if_contains(key);
          // A list that is missing or not an array counts as empty.
          return list != nullptr && list->is_array() ? list->get_array() : boost::json::array();
        };
        // lists is a working copy that grows as entries are accepted, so later checks see earlier
        // additions. fresh collects only the additions, for the write.
        boost::json::object lists{
            {"pages", listOf("pages")}, {"folders", listOf("folders")}, {"trash", listOf("trash")}};
        boost::json::object fresh{{"pages", boost::json::array()},
                                  {"folders", boost::json::array()}};
        std::unordered_set<std::string> listed;
        for (const auto* key : {"pages", "folders"}) {
          for (const auto& entry : lists.at(key).get_array()) {
            if (const auto id = textAt(entry, "id")) listed.emplace(*id);
          }
        }
        // Ids of trashed entries count as listed, so an entry trashed in the live manifest is not
        // brought back from the copy.
        for (const auto& item : lists.at("trash").get_array()) {
          if (!item.is_object()) continue;
          if (const auto* original = item.get_object().if_contains("originalData")) {
            if (const auto id = textAt(*original, "id")) listed.emplace(*id);
          }
        }
        std::size_t added = 0;
        // Folders go first, so a page whose parent folder exists only in the copy keeps its
        // parentId once that folder has been accepted. A folder whose parent comes later in the
        // copy's list still loses its parentId.
        for (const auto* key : {"folders", "pages"}) {
          const auto* list = copy.get_object().if_contains(key);
          if (list == nullptr || !list->is_array()) continue;
          for (const auto& value : list->get_array()) {
            const auto id = textAt(value, "id");
            // Values that are not objects, lack an engine id, or are already listed or trashed are
            // skipped. Because listed grows below, a duplicate within the copy is taken once.
            if (!value.is_object() || !id || !isEngineId(*id) ||
                listed.contains(std::string(*id))) {
              continue;
            }
            auto entry = value.get_object();
            const auto parent = textAt(entry, "parentId");
            if (parent && !findById(lists.at("folders").get_array(), *parent))
              entry.erase("parentId");
            const auto broken = std::string_view(key) == "pages"
                                    ? invariants::pageEntryBreak(engine, vaultPath, lists, entry)
                                    : invariants::folderEntryBreak(lists, entry);
            if (broken) {
              log("Leaving out an entry of the conflict copy:", {*id, *broken});
              continue;
            }
            listed.emplace(*id);
            lists[key].get_array().push_back(entry);
            fresh[key].get_array().push_back(std::move(entry));
            ++added;
          }
        }
        // With nothing added, nothing is written and `updatedAt` stays as it was.
        if (added > 0) {
          // No entry is named to the session, so touchAndSave writes the whole manifest with the
          // fresh folders, then pages, appended.
          auto& edited = manifest.edit();
          for (const auto* key : {"folders", "pages"}) {
            for (const auto& entry : fresh.at(key).get_array())
              listAt(edited, key).push_back(entry);
          }
          if (!manifest.touchAndSave()) return nullptr;
        }
        log("Merged the manifest's conflict copy:",
            {name, std::to_string(added) + " entries added"});
        // `{added: 0}` when nothing came back, which differs from null on failure.
        return boost::json::object{{"added", added}};
      });
}

bool dismissConflictCopy(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                         std::string_view name) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to remove conflict copy:", false, [&] {
    const auto path = copyPath(vaultPath, name);
    if (!path) {
      log("Refusing a file that is not a conflict copy:", {name});
      return false;
    }
    const auto page = pageOfCopy(name);
    // Before removal, a page copy's text is recorded in history under the vault id as a "merge".
    // Manifest copies, and vaults without history or a readable id, are removed with no record.
    if (page && engine.config.history) {
      if (const auto id = vaultId(engine, vaultPath)) {
        engine.config.history->record(
            *id, *page, readVaultFile(engine.files, vaultPath, *path, kMaxJsonFileBytes), "merge");
      }
    }
    engine.files.remove(*path);
    return true;
  });
}

namespace {

// The most threads that write restored page files at once, the calling thread included.
constexpr std::size_t kRestoreThreads = 32;

/** Puts one vanished page file back from history; why not, or nothing when it is back. */
std::optional<std::string> restoreVanishedPage(EngineContext& engine, std::string_view vaultPath,
                                               const std::optional<std::string>& vaultId,
                                               const std::string& pageId) {
  try {
    // Without configured history or a vault id there is no text, which is reported as no version.
    const auto text = engine.config.history && vaultId
                          ? engine.config.history->latest(*vaultId, pageId)
                          : std::optional<std::string>();
    if (!text) return "history holds no version";
    const auto path = pageFilePath(vaultPath, pageId);
    if (const auto link = linkBetween(engine.files, vaultPath, path)) {
      return "refusing to write through the link " + link->string();
    }
    engine.files.writeFileAtomic(path, *text);
    return std::nullopt;
  } catch (const std::exception& error) {
    // The exception's message becomes the page's failure reason; nullopt alone means the file was
    // written.
    return error.what();
  }
}

}  // namespace

boost::json::object restoreVanishedPages(EngineContext& engine, const LogSink& sink,
                                         std::string_view vaultPath) {
  const ServiceLog log(sink, kVaultService);
  boost::json::object result{{"restored", boost::json::array()}, {"missing", boost::json::array()}};
  guarded(log, "Failed to restore vanished pages:", false, [&] {
    // Read in its own manifest session, before the one below opens.
    const auto id = vaultId(engine, vaultPath);
    std::vector<std::string> vanished;
    {
      ManifestSession manifest(engine, vaultPath, log);
      const auto* loaded = manifest.load();
      if (loaded == nullptr) return false;
      // The session ends with this block, so the manifest is not held while page files are
      // written.
      vanished = vanishedPages(engine, vaultPath, *loaded);
    }
    // Each page costs a history read and a synced write: the writes of a few
    // threads at once share the disk's flushes, so 10,000 pages come back in
    // seconds instead of a minute.
    std::vector<std::optional<std::string>> failures(vanished.size());
    std::atomic<std::size_t> next = 0;
    const auto restoreSome = [&] {
      // Each thread takes the next index from the atomic counter until it passes the end. Each
      // slot of failures is written by one thread only, so no lock is needed.
      for (std::size_t at = next++; at < vanished.size(); at = next++) {
        failures[at] = restoreVanishedPage(engine, vaultPath, id, vanished[at]);
      }
    };
    {
      std::vector<std::jthread> workers;
      // Starts at 1 because the calling thread works too. With 5 pages that is 4 workers plus the
      // caller; with 100 pages, 31 workers plus the caller, so 32 at most.
      for (std::size_t n = 1; n < std::min(vanished.size(), kRestoreThreads); ++n) {
        workers.emplace_back(restoreSome);
      }
      restoreSome();
    }
    // Results come in manifest order, not in the order the writes finished.
    for (std::size_t at = 0; at < vanished.size(); ++at) {
      if (!failures[at]) {
        result["restored"].get_array().emplace_back(vanished[at]);
        continue;
      }
      log("Failed to restore vanished page:", {vanished[at], *failures[at]});
      result["missing"].get_array().emplace_back(vanished[at]);
    }
    return true;
  });
  // Writes are released whatever happened inside, even when the manifest could not be read.
  engine.store.holdWrites(vaultManifestPath(vaultPath), false);
  return result;
}

bool acceptVanishedPages(EngineContext& engine, const LogSink& sink, std::string_view vaultPath) {
  const ServiceLog log(sink, kVaultService);
  // Writes are released first, before any entry is moved into the trash.
  engine.store.holdWrites(vaultManifestPath(vaultPath), false);
  return guarded(log, "Failed to accept vanished pages:", false, [&] {
    std::vector<std::string> vanished;
    {
      ManifestSession manifest(engine, vaultPath, log);
      const auto* loaded = manifest.load();
      if (loaded == nullptr) return false;
      vanished = vanishedPages(engine, vaultPath, *loaded);
    }
    bool all = true;
    for (const auto& pageId : vanished) {
      // The move comes before `&& all`, so every page is tried even after one fails; one null
      // result makes the whole call false.
      all = !trash::movePageToTrash(engine, sink, vaultPath, pageId).is_null() && all;
    }
    return all;
  });
}

}  // namespace vantelo::core::outside
