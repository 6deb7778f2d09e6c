/*
 * Checks a proposed page, folder or restored entry against a manifest held in memory and returns a
 * reason when the change would break a manifest rule. The small readers listOf, parentOf and
 * storedEntry accept missing or mistyped fields, so a damaged manifest yields reasons instead of
 * exceptions. Only the page checks look at files, through the engine. Each check looks only at
 * what the change alters, so a break an existing entry already has stays until that part of the
 * entry changes.
 */
#include "vault/manifest_invariants.hpp"

#include <unordered_map>
#include <unordered_set>

#include "vault/json_access.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::invariants {

namespace {

// A missing key, or a value that is not an array, gives one shared static empty array, so callers
// can always iterate and keep the reference.
const boost::json::array& listOf(const boost::json::object& manifest, std::string_view key) {
  static const boost::json::array kEmpty;
  const auto* list = manifest.if_contains(key);
  return list != nullptr && list->is_array() ? list->get_array() : kEmpty;
}

bool listed(const boost::json::object& manifest, std::string_view key, std::string_view id) {
  return findById(listOf(manifest, key), id).has_value();
}

/** The folder an entry sits in; null, empty text and absence all mean the root. */
std::optional<std::string_view> parentOf(const boost::json::object& entry) {
  const auto* parent = entry.if_contains("parentId");
  if (parent == nullptr || parent->is_null()) return std::nullopt;
  if (parent->is_string() && parent->get_string().empty()) return std::nullopt;
  // A number or an object here returns an engaged but empty view, so it is not treated as the root
  // and is still looked up as a folder.
  if (!parent->is_string()) return std::string_view();  // a parent that can name no folder
  return std::string_view(parent->get_string());
}

/** The stored entry with the entry's id in `key`, if there is one. */
const boost::json::object* storedEntry(const boost::json::object& manifest, std::string_view key,
                                       std::string_view id) {
  const auto& list = listOf(manifest, key);
  const auto position = findById(list, id);
  return position ? &list[*position].get_object() : nullptr;
}

/**
 * Whether `folderId` is `startId` or one of its ancestors: walking up from
 * `startId` reaches it. The walk stops at a folder seen before, so a cycle
 * already in the file cannot make it loop.
 */
bool isAncestorOrSelf(const boost::json::array& folders, std::string_view folderId,
                      std::string_view startId) {
  // Maps each folder id to its parent, with empty text for the root; for a repeated id the first
  // entry is kept, and entries without a text id are left out.
  std::unordered_map<std::string_view, std::string_view> parents;
  for (const auto& folder : folders) {
    const auto id = textAt(folder, "id");
    if (!id || parents.contains(*id)) continue;
    const auto parent = folder.is_object() ? parentOf(folder.get_object()) : std::nullopt;
    parents.emplace(*id, parent.value_or(std::string_view()));
  }
  std::unordered_set<std::string_view> seen;
  std::string_view current = startId;
  // Empty text ends the walk at the root. With A at the root, B in A and C in B, starting at C
  // visits C, B and A, so asking for A gives true and asking for D gives false. An id with no
  // folder entry also ends the walk with false.
  while (!current.empty() && seen.insert(current).second) {
    if (current == folderId) return true;
    const auto found = parents.find(current);
    if (found == parents.end()) return false;
    current = found->second;
  }
  return false;
}

/** Whether the entry's parent is new compared with the stored entry's. */
bool parentChanged(const boost::json::object& entry, const boost::json::object* stored) {
  // With no stored entry the parent counts as changed, so a new entry's parent is always checked;
  // null, "" and an absent parent all compare equal.
  return stored == nullptr || parentOf(entry) != parentOf(*stored);
}

std::optional<std::string> missingParent(const boost::json::object& manifest,
                                         const boost::json::object& entry) {
  const auto parent = parentOf(entry);
  if (!parent || listed(manifest, "folders", *parent)) return std::nullopt;
  return "its parentId names no folder: " + std::string(*parent);
}

}  // namespace

bool pageFileExists(EngineContext& engine, std::string_view vaultPath, std::string_view pageId) {
  // An id not of the engine's shape is never turned into a file path, and a file system error
  // counts as no file.
  if (!isEngineId(pageId)) return false;
  try {
    return engine.files.exists(pageFilePath(vaultPath, pageId));
  } catch (const fs::FsError&) {
    return false;
  }
}

bool isInTrash(const boost::json::object& manifest, std::string_view id) {
  for (const auto& item : listOf(manifest, "trash")) {
    if (!item.is_object()) continue;
    if (const auto* original = item.get_object().if_contains("originalData")) {
      if (hasId(*original, id)) return true;
    }
  }
  return false;
}

std::optional<std::string> pageEntryBreak(EngineContext& engine, std::string_view vaultPath,
                                          const boost::json::object& manifest,
                                          const boost::json::object& entry) {
  // An entry without a text id is checked as the empty id.
  const auto id = textAt(entry, "id").value_or("");
  if (isInTrash(manifest, id)) return "page " + std::string(id) + " is in the trash";
  if (listed(manifest, "folders", id)) return "id " + std::string(id) + " belongs to a folder";
  const auto* stored = storedEntry(manifest, "pages", id);
  // Only a new page must have its file, so a stored page whose file has gone can still be updated.
  if (stored == nullptr && !pageFileExists(engine, vaultPath, id)) {
    return "page " + std::string(id) + " has no page file";
  }
  if (parentChanged(entry, stored)) return missingParent(manifest, entry);
  return std::nullopt;
}

std::optional<std::string> folderEntryBreak(const boost::json::object& manifest,
                                            const boost::json::object& entry) {
  const auto id = textAt(entry, "id").value_or("");
  if (isInTrash(manifest, id)) return "folder " + std::string(id) + " is in the trash";
  if (listed(manifest, "pages", id)) return "id " + std::string(id) + " belongs to a page";
  // When the parent is unchanged both parent checks are skipped, so a folder that already has a
  // missing parent or sits in a cycle can still be renamed.
  if (!parentChanged(entry, storedEntry(manifest, "folders", id))) return std::nullopt;
  if (auto missing = missingParent(manifest, entry)) return missing;
  const auto parent = parentOf(entry);
  // The walk starts at the new parent. Moving A into C, where C is in B and B is in A, reaches A
  // and is refused.
  if (parent && isAncestorOrSelf(listOf(manifest, "folders"), id, *parent)) {
    return "folder " + std::string(id) + " cannot move into itself or a folder beneath it";
  }
  return std::nullopt;
}

std::optional<std::string> restoreBreak(EngineContext& engine, std::string_view vaultPath,
                                        const boost::json::object& manifest, bool isPage,
                                        const boost::json::object& entry) {
  const auto id = textAt(entry, "id").value_or("");
  // The id must be absent from both lists, whatever the entry's type.
  if (listed(manifest, "pages", id) || listed(manifest, "folders", id)) {
    return "id " + std::string(id) + " is already in the tree";
  }
  if (isPage && !pageFileExists(engine, vaultPath, id)) {
    return "page " + std::string(id) + " has no page file";
  }
  const auto parent = parentOf(entry);
  // Only a folder can close a cycle. Whether the parent exists is not checked here.
  if (!isPage && parent && isAncestorOrSelf(listOf(manifest, "folders"), id, *parent)) {
    return "folder " + std::string(id) + " would sit inside itself";
  }
  return std::nullopt;
}

}  // namespace vantelo::core::invariants
