#pragma once
// What other programs left in a vault: page files nobody lists ("found
// pages", synced from elsewhere), sync tools' copies of conflicting versions,
// and listed pages whose files vanished while the manifest's writes are held.

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "vault/engine_context.hpp"

namespace vantelo::core::outside {

/** The page ids the manifest lists (waiting changes included), or nothing when it is unreadable. */
std::optional<std::unordered_set<std::string>> listedPageIds(EngineContext& engine,
                                                             std::string_view vaultPath);
/** The vault's id (`vault.id` of its manifest), or nothing. */
std::optional<std::string> vaultId(EngineContext& engine, std::string_view vaultPath);

/**
 * `{foundPages: [{pageId, title}], conflictCopies: [{name, pageId?}], writesHeld}`:
 * a conflict copy of a page names the page, one of the manifest has no page id.
 */
boost::json::object outsideFiles(EngineContext& engine, const LogSink& sink,
                                 std::string_view vaultPath);
/** Lists a found page at the root of the tree; its entry, or null. */
boost::json::value adoptFoundPage(EngineContext& engine, const LogSink& sink,
                                  std::string_view vaultPath, std::string_view pageId);
/** The parsed content of a conflict copy (by its bare file name), or null. */
boost::json::value readConflictCopy(EngineContext& engine, const LogSink& sink,
                                    std::string_view vaultPath, std::string_view name);
/**
 * Merges a sync tool's conflict copy of the manifest (by its bare file name)
 * into the live manifest, entry by entry: a folder or page listed only in the
 * copy is added back (a page only with its file in the vault; a parent the
 * manifest does not list is dropped, so the entry goes to the root); no live
 * entry is removed or changed. `{added}`: how many came back; null when the
 * copy cannot be read.
 */
boost::json::value mergeManifestCopy(EngineContext& engine, const LogSink& sink,
                                     std::string_view vaultPath, std::string_view name);
/** Removes a conflict copy once its content was merged (history keeps its text); true when gone. */
bool dismissConflictCopy(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                         std::string_view name);

/**
 * Puts the files of listed pages that vanished back from history, then lets
 * manifest writes go on. `{restored, missing}`: ids history had no version of stay listed.
 */
boost::json::object restoreVanishedPages(EngineContext& engine, const LogSink& sink,
                                         std::string_view vaultPath);
/** Moves the entries of vanished pages into the trash, then lets manifest writes go on. */
bool acceptVanishedPages(EngineContext& engine, const LogSink& sink, std::string_view vaultPath);

}  // namespace vantelo::core::outside
