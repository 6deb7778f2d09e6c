#pragma once
// What the indexer reads of a vault: its id and live page entries through the
// engine (which holds the manifest, changes not yet written included), and the
// page files straight from the disk, read-only, so indexing never sets a file
// aside or waits for a save.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "search/index_file.hpp"
#include "vantelo/core/engine_commands.hpp"

namespace vantelo::core::search {

struct LivePage {
  std::string id;
  std::string title;
  std::string parentId;
  std::string updatedAt;
};

struct Folder {
  std::string name;
  std::string parentId;
};

/** The vault's id as its manifest gives it, or nothing when the vault cannot be read. */
std::optional<std::string> vaultIdOf(EngineCommands& engine, std::string_view vaultPath);
/** The pages listed outside the trash. */
std::vector<LivePage> livePages(EngineCommands& engine, std::string_view vaultPath);
std::unordered_map<std::string, Folder> foldersOf(EngineCommands& engine,
                                                  std::string_view vaultPath);

/** "Folder / Sub-folder" down to the page's folder; empty at the vault's top. */
std::string folderPath(const std::unordered_map<std::string, Folder>& folders,
                       std::string parentId);
/** The folder and every folder beneath it. */
std::vector<std::string> folderSubtree(const std::unordered_map<std::string, Folder>& folders,
                                       const std::string& rootId);

/** The page's text and stamp; nothing when its file is missing, unreadable or not a page file. */
std::optional<PageRecord> readPage(fs::FileSystem& files, std::string_view vaultPath,
                                   const LivePage& page);

}  // namespace vantelo::core::search
