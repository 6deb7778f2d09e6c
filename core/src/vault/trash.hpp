#pragma once
// The trash of a vault: pages and folders moved out of the tree, restored, or
// deleted for good (with their page files).
//
// The two moves into the trash leave every page file as it is, so a crash
// before their manifest write only brings the items back untrashed: that
// write may be deferred. Everything else here is written before it returns.

#include <boost/json.hpp>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::trash {

boost::json::array loadVaultTrash(EngineContext& engine, const LogSink& sink,
                                  std::string_view vaultPath);
/** The trash item stored, or null. */
boost::json::value movePageToTrash(EngineContext& engine, const LogSink& sink,
                                   std::string_view vaultPath, std::string_view pageId);
/** The trash items stored (pages, subfolders, the folder), or null. */
boost::json::value moveFolderToTrash(EngineContext& engine, const LogSink& sink,
                                     std::string_view vaultPath, std::string_view folderId);
bool restoreFromTrash(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                      std::string_view itemId);
bool permanentlyDeleteTrashItem(EngineContext& engine, const LogSink& sink,
                                std::string_view vaultPath, std::string_view itemId);
bool emptyTrash(EngineContext& engine, const LogSink& sink, std::string_view vaultPath);

}  // namespace vantelo::core::trash
