/*
 * Moves manifest pages and folders into the manifest's trash list, restores them, and removes them
 * for good, each through a ManifestSession that loads, edits and saves the manifest. A trash item
 * wraps the original entry with a fresh id, its parent at deletion and the deletion time. Moving
 * to trash leaves page files on disk. Permanent deletion and emptying save the manifest first and
 * only then remove the owned page files, each copied to page history beforehand.
 */
#include "vault/trash.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "history/page_versions.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/manifest_entries.hpp"
#include "vault/manifest_invariants.hpp"
#include "vault/manifest_session.hpp"
#include "vault/timestamps.hpp"
#include "vault/uuid.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::trash {

namespace {

boost::json::object trashItem(std::string_view type, const boost::json::value& entry,
                              std::string_view deletedAt) {
  // A fresh id per item means the same entry trashed twice gives two distinct items.
  boost::json::object item{{"id", newUuid()}, {"type", type}, {"originalData", entry}};
  // originalParentId is set only when the entry had a parentId, so an entry at the root has none
  // and restores to the root.
  if (const auto* parent = entry.get_object().if_contains("parentId")) {
    item["originalParentId"] = *parent;
  }
  item["deletedAt"] = deletedAt;
  return item;
}

/**
 * The folder and every folder beneath it. Walks with an explicit stack and a
 * visited set, so a deep tree cannot exhaust the stack and a parent cycle in
 * a hand-edited manifest cannot loop.
 */
std::unordered_set<std::string> folderSubtree(const boost::json::array& folders,
                                              std::string_view rootId) {
  // Parent-to-child ids are indexed once, so the walk needs one lookup per folder. Folders lacking
  // an id or a parentId are never anyone's child. The views point into `folders`, which must stay
  // unchanged until the walk ends.
  std::unordered_multimap<std::string_view, std::string_view> children;
  for (const auto& folder : folders) {
    const auto id = textAt(folder, "id");
    const auto parent = textAt(folder, "parentId");
    if (id && parent) children.emplace(*parent, *id);
  }
  std::unordered_set<std::string> subtree{std::string(rootId)};
  std::vector<std::string_view> pending{rootId};
  while (!pending.empty()) {
    const auto current = pending.back();
    pending.pop_back();
    const auto [first, last] = children.equal_range(current);
    for (auto child = first; child != last; ++child) {
      // emplace reports false for a folder already seen, so a cycle cannot queue it again. For
      // A→B→A with root A, B is queued once and A never again.
      if (subtree.emplace(child->second).second) pending.push_back(child->second);
    }
  }
  return subtree;
}

bool inSet(const std::unordered_set<std::string>& set, std::optional<std::string_view> id) {
  // An absent id is never in the set, so entries without a parentId are never taken.
  return id && set.contains(std::string(*id));
}

/** Moves the entries of `list` that `take` selects out of it, keeping the order of both parts. */
template <class Predicate>
boost::json::array extract(boost::json::array& list, Predicate take) {
  boost::json::array taken;
  boost::json::array kept;
  kept.reserve(list.size());
  // Entries are moved out, so `list` is rebuilt from `kept` rather than erased in place.
  for (auto& entry : list) (take(entry) ? taken : kept).push_back(std::move(entry));
  list = std::move(kept);
  return taken;
}

/**
 * The page file a page item of the trash owns: `<id>.json` for the id of its
 * entry, when that id has the engine's shape and no listed page still uses
 * the file. The entry's `filename` is never trusted: a manifest from
 * elsewhere could name any file with it.
 */
std::optional<std::filesystem::path> ownedPageFile(const ServiceLog& log,
                                                   std::string_view vaultPath,
                                                   const boost::json::object& manifest,
                                                   const boost::json::value& item) {
  if (textAt(item, "type") != "page") return std::nullopt;
  const auto* data = item.get_object().if_contains("originalData");
  const auto id = data ? textAt(*data, "id") : std::nullopt;
  if (!id) return std::nullopt;
  // The file path is built from the id, so only an id of the engine's shape ever reaches
  // pageFilePath.
  if (!isEngineId(*id)) {
    log("Refusing to delete a file that is not a page file:", {*id});
    return std::nullopt;
  }
  // A page listed with the same id uses the same file, so removing the file would drop that page's
  // content.
  if (findById(manifest.at("pages").get_array(), *id)) {
    log("Keeping the page file of a page that is still listed:", {*id});
    return std::nullopt;
  }
  return pageFilePath(vaultPath, *id);
}

/**
 * Removes page files once the manifest no longer lists their items; a missing
 * file is fine. Each goes to the page history first.
 */
void removePageFiles(EngineContext& engine, const ServiceLog& log, std::string_view vaultId,
                     const std::vector<std::filesystem::path>& files) {
  for (const auto& path : files) {
    // History is kept before each removal. A failed removal is logged, and the loop goes on to the
    // next file.
    history::keepPageFileOnDisk(engine, log, vaultId, path, "delete");
    try {
      if (engine.files.exists(path)) engine.files.remove(path);
    } catch (const fs::FsError& error) {
      log("Failed to remove:", {path.string(), error.what()});
    }
  }
}

/**
 * The folder a restored entry goes back into: its parent at deletion while
 * that folder is still in the tree; nothing (the root) otherwise.
 */
std::optional<boost::json::value> restoredParent(const boost::json::object& manifest,
                                                 const boost::json::object& item) {
  const auto parentId = textAt(item, "originalParentId");
  const auto* folders = manifest.if_contains("folders");
  // An empty parent id, a missing folders list, or a parent no longer listed (trashed or deleted
  // since) all send the entry to the root.
  if (!parentId || parentId->empty() || folders == nullptr ||
      !findById(folders->get_array(), *parentId)) {
    return std::nullopt;
  }
  return boost::json::value(*parentId);
}

/** Where the trash item `itemId` stands in the loaded manifest's trash, if it is there. */
std::optional<std::size_t> trashPosition(const boost::json::object& manifest,
                                         std::string_view itemId) {
  const auto* trash = manifest.if_contains("trash");
  return trash ? findById(trash->get_array(), itemId) : std::nullopt;
}

}  // namespace

boost::json::array loadVaultTrash(EngineContext& engine, const LogSink& sink,
                                  std::string_view vaultPath) {
  return entries::loadManifestList(engine, ServiceLog(sink, kVaultService), vaultPath, "trash",
                                   "Failed to load vault trash:");
}

boost::json::value movePageToTrash(EngineContext& engine, const LogSink& sink,
                                   std::string_view vaultPath, std::string_view pageId) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to move page to trash:", boost::json::value(),
                 [&]() -> boost::json::value {
                   ManifestSession manifest(engine, vaultPath, log);
                   const auto* loaded = manifest.load();
                   // A null result means nothing moved: no manifest, an unknown page, or a failed
                   // save.
                   if (loaded == nullptr) return nullptr;
                   const auto position = findById(loaded->at("pages").get_array(), pageId);
                   if (!position) return nullptr;
                   const auto vaultId = history::vaultIdIn(*loaded);
                   // The file is copied to history only when the manifest has a vault id and the
                   // page id has the engine's shape. The page file itself stays in place.
                   if (vaultId && isEngineId(pageId)) {
                     history::keepPageFileOnDisk(engine, log, *vaultId,
                                                 pageFilePath(vaultPath, pageId), "trash");
                   }
                   auto& edited = manifest.editDeferred();
                   auto& pages = edited["pages"].get_array();
                   // The item is built before the erase because `position` indexes the array as it
                   // was before removal.
                   const auto item = trashItem("page", pages[*position], nowIsoTimestamp());
                   pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(*position));
                   listAt(edited, "trash").push_back(item);
                   // Both the removed page and the new trash item are reported before the save.
                   manifest.changedEntry("pages", pageId);
                   manifest.changedEntry("trash", textAt(item, "id").value_or(""));
                   if (!manifest.touchAndSaveDeferred()) return nullptr;
                   return item;
                 });
}

boost::json::value moveFolderToTrash(EngineContext& engine, const LogSink& sink,
                                     std::string_view vaultPath, std::string_view folderId) {
  const ServiceLog log(sink, kVaultService);
  return guarded(
      log, "Failed to move folder to trash:", boost::json::value(), [&]() -> boost::json::value {
        ManifestSession manifest(engine, vaultPath, log);
        const auto* loaded = manifest.load();
        if (loaded == nullptr) return nullptr;
        const auto* existingFolders = loaded->if_contains("folders");
        if (existingFolders == nullptr || !findById(existingFolders->get_array(), folderId)) {
          return nullptr;
        }
        // The subtree is read from the loaded folders before editing. Pages whose parentId is any
        // folder in it are taken, including pages in nested folders.
        const auto subtree = folderSubtree(existingFolders->get_array(), folderId);
        auto& edited = manifest.editDeferred();
        const std::string now = nowIsoTimestamp();
        const auto pages = extract(edited["pages"].get_array(), [&](const auto& page) {
          return inSet(subtree, textAt(page, "parentId"));
        });
        auto folders = extract(edited["folders"].get_array(), [&](const auto& folder) {
          return inSet(subtree, textAt(folder, "id"));
        });
        boost::json::array stored;
        // Order in the trash is pages, then nested folders, then the root folder last. The root is
        // picked by id once; any further folder with the same id is stored as an ordinary item.
        for (const auto& page : pages) stored.push_back(trashItem("page", page, now));
        boost::json::value self;
        for (auto& folder : folders) {
          if (hasId(folder, folderId) && self.is_null()) {
            self = std::move(folder);
          } else {
            stored.push_back(trashItem("folder", folder, now));
          }
        }
        stored.push_back(trashItem("folder", self, now));
        auto& trash = listAt(edited, "trash");
        for (const auto& item : stored) trash.push_back(item);
        // Each moved entry is reported under its original list, then every new trash id.
        for (const auto& item : stored) {
          const auto& original = item.at("originalData");
          const bool isPage = textAt(item, "type") == "page";
          manifest.changedEntry(isPage ? "pages" : "folders", textAt(original, "id").value_or(""));
        }
        for (const auto& item : stored) {
          manifest.changedEntry("trash", textAt(item, "id").value_or(""));
        }
        if (!manifest.touchAndSaveDeferred()) return nullptr;
        // Returns the whole array of new items, with the root folder last.
        return stored;
      });
}

bool restoreFromTrash(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                      std::string_view itemId) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to restore from trash:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return false;
    const auto position = trashPosition(*loaded, itemId);
    if (!position) return false;
    const auto& item = loaded->at("trash").get_array()[*position].get_object();
    const auto type = textAt(item, "type");
    const auto* original = item.if_contains("originalData");
    // A malformed item throws instead of returning false. The manifest is not edited, and the item
    // stays in the trash.
    if ((type != "page" && type != "folder") || original == nullptr || !original->is_object()) {
      throw std::runtime_error("trash item " + std::string(itemId) + " cannot be restored");
    }
    // The entry is a copy. The trash item is erased only after the restore passes the check below.
    boost::json::object entry = original->get_object();
    if (auto parent = restoredParent(*loaded, item)) {
      entry["parentId"] = std::move(*parent);
    } else {
      removeKey(entry, "parentId");
    }
    // The original parentId is replaced by restoredParent's answer. For example, a page whose
    // folder was emptied from the trash comes back at the root.
    entry["updatedAt"] = nowIsoTimestamp();
    const bool isPage = type == "page";
    // The check runs on the loaded manifest before any edit. When it reports a problem, that
    // problem is logged and nothing is saved.
    if (const auto broken = invariants::restoreBreak(engine, vaultPath, *loaded, isPage, entry)) {
      log("Refusing a restore that would break the manifest:", {*broken});
      return false;
    }
    manifest.changedEntry(isPage ? "pages" : "folders", textAt(entry, "id").value_or(""));
    manifest.changedEntry("trash", itemId);
    auto& edited = manifest.edit();
    (isPage ? edited["pages"].get_array() : listAt(edited, "folders")).push_back(std::move(entry));
    auto& trash = edited["trash"].get_array();
    // `position` still indexes the trash, since the edit so far touched only pages or folders.
    trash.erase(trash.begin() + static_cast<std::ptrdiff_t>(*position));
    return manifest.touchAndSave();
  });
}

bool permanentlyDeleteTrashItem(EngineContext& engine, const LogSink& sink,
                                std::string_view vaultPath, std::string_view itemId) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to permanently delete trash item:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return false;
    const auto position = trashPosition(*loaded, itemId);
    if (!position) return false;
    // The owned file is worked out from the loaded item before the erase, while its originalData
    // can still be read.
    const auto file =
        ownedPageFile(log, vaultPath, *loaded, loaded->at("trash").get_array()[*position]);
    // When the manifest has no vault id, an empty one is passed on to page history.
    const auto vaultId = history::vaultIdIn(*loaded).value_or("");
    auto& trash = manifest.edit()["trash"].get_array();
    trash.erase(trash.begin() + static_cast<std::ptrdiff_t>(*position));
    manifest.changedEntry("trash", itemId);
    // The manifest goes first, on disk: a crash before the file is removed
    // leaves an unlisted file, never an item whose file is already gone.
    if (!manifest.touchAndSave()) return false;
    // Once the save has succeeded, a failure to remove the file is only logged, and the result is
    // still true.
    if (file) removePageFiles(engine, log, vaultId, {*file});
    return true;
  });
}

bool emptyTrash(EngineContext& engine, const LogSink& sink, std::string_view vaultPath) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to empty trash:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return false;
    std::vector<std::filesystem::path> files;
    // Files are gathered before the edit. Folders, pages with ids of the wrong shape and pages
    // still listed add no file.
    if (const auto* trash = loaded->if_contains("trash")) {
      for (const auto& item : trash->get_array()) {
        if (auto file = ownedPageFile(log, vaultPath, *loaded, item)) files.push_back(*file);
      }
    }
    const auto vaultId = history::vaultIdIn(*loaded).value_or("");
    listAt(manifest.edit(), "trash").clear();
    // The whole trash list is reported as changed, rather than item by item.
    manifest.changedWholeList("trash");
    if (!manifest.touchAndSave()) return false;
    // As with a single item, the files go only after the emptied manifest is on disk.
    removePageFiles(engine, log, vaultId, files);
    return true;
  });
}

}  // namespace vantelo::core::trash
