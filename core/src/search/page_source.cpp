/*
 * Reads a vault's id, pages and folders by running engine commands with a sink that discards their
 * log lines, and reads the JSON replies leniently. Non-object entries are skipped, and missing or
 * non-string fields become empty strings. folderPath and folderSubtree walk the folders' parent
 * links upward and downward, guarding against cycles. readPage reads one page file from disk and
 * extracts its text, turning any exception into an empty result.
 */
#include "search/page_source.hpp"

#include <unordered_set>

#include "vantelo/core/file_limits.hpp"
#include "vantelo/json/json.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::search {

namespace {

// A log sink that drops every line, so these background reads produce no output.
const LogSink kQuiet = [](std::string_view) {};

// A missing key and a non-string value both give "", so callers treat them like an empty field.
std::string textOf(const boost::json::object& record, std::string_view key) {
  const auto* value = record.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->get_string()) : std::string();
}

boost::json::object vaultArgs(std::string_view vaultPath) { return {{"vaultPath", vaultPath}}; }

}  // namespace

// A reply that is not an object, or one with a missing or empty id, counts as an unreadable vault.
std::optional<std::string> vaultIdOf(EngineCommands& engine, std::string_view vaultPath) {
  const auto info = engine.run("vault.loadVaultInfo", vaultArgs(vaultPath), kQuiet);
  if (!info.is_object()) return std::nullopt;
  auto id = textOf(info.get_object(), "id");
  if (id.empty()) return std::nullopt;
  return id;
}

// A reply that is not an array gives no pages; entries that are not objects, or whose id
// isEngineId rejects, are skipped.
std::vector<LivePage> livePages(EngineCommands& engine, std::string_view vaultPath) {
  std::vector<LivePage> pages;
  const auto list = engine.run("vault.loadVaultPages", vaultArgs(vaultPath), kQuiet);
  if (!list.is_array()) return pages;
  for (const auto& entry : list.get_array()) {
    const auto* record = entry.if_object();
    if (record == nullptr) continue;
    LivePage page{textOf(*record, "id"), textOf(*record, "title"), textOf(*record, "parentId"),
                  textOf(*record, "updatedAt")};
    if (isEngineId(page.id)) pages.push_back(std::move(page));
  }
  return pages;
}

// When two entries share an id, emplace keeps the first one.
std::unordered_map<std::string, Folder> foldersOf(EngineCommands& engine,
                                                  std::string_view vaultPath) {
  std::unordered_map<std::string, Folder> folders;
  const auto list = engine.run("vault.loadVaultFolders", vaultArgs(vaultPath), kQuiet);
  if (!list.is_array()) return folders;
  for (const auto& entry : list.get_array()) {
    const auto* record = entry.if_object();
    if (record == nullptr) continue;
    folders.emplace(textOf(*record, "id"),
                    Folder{textOf(*record, "name"), textOf(*record, "parentId")});
  }
  return folders;
}

// Climbs from the page's parent to the top, collecting names child first, then joins them in
// reverse. Example: folder a ("Work", no parent) and folder b ("Notes", parent a); starting from b
// collects ["Notes", "Work"] and returns "Work / Notes". An unknown id ends the climb, leaving the
// path found below it.
std::string folderPath(const std::unordered_map<std::string, Folder>& folders,
                       std::string parentId) {
  std::vector<std::string_view> names;
  std::unordered_set<std::string> visited;
  // A hand-edited manifest may hold a folder cycle: stop at the first repeat.
  while (!parentId.empty() && visited.insert(parentId).second) {
    const auto found = folders.find(parentId);
    if (found == folders.end()) break;
    names.push_back(found->second.name);
    parentId = found->second.parentId;
  }
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += " / ";
    path += *name;
  }
  return path;
}

// Breadth-first from rootId, which is always the first entry, even when it is not in `folders`.
// Example: a holds b and b holds c, so a gives [a, b, c].
std::vector<std::string> folderSubtree(const std::unordered_map<std::string, Folder>& folders,
                                       const std::string& rootId) {
  // Keys and values are views into `folders`, which must stay alive and unchanged while this map
  // is used.
  std::unordered_multimap<std::string_view, std::string_view> children;
  for (const auto& [id, folder] : folders) children.emplace(folder.parentId, id);
  std::vector<std::string> subtree{rootId};
  std::unordered_set<std::string> visited{rootId};
  for (std::size_t next = 0; next < subtree.size(); ++next) {
    const auto [first, last] = children.equal_range(subtree[next]);
    for (auto child = first; child != last; ++child) {
      // visited keeps each folder to one entry and ends the walk if parent links form a cycle.
      if (visited.emplace(child->second).second) subtree.emplace_back(child->second);
    }
  }
  return subtree;
}

// The stamp is taken before the file is read. Any std::exception raised while building the path,
// reading the file (with its kMaxJsonFileBytes cap), parsing or extracting ends in nullopt.
std::optional<PageRecord> readPage(fs::FileSystem& files, std::string_view vaultPath,
                                   const LivePage& page) {
  try {
    const auto path = pageFilePath(vaultPath, page.id);
    const auto stamp = files.stamp(path);
    const auto file = json::parse(readVaultFile(files, vaultPath, path, kMaxJsonFileBytes));
    return PageRecord{
        page.id, {page.title, page.parentId, page.updatedAt, stamp}, extractPageText(file)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace vantelo::core::search
