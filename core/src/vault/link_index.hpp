#pragma once
// The manifest's link index: for every page, the places in other pages that
// link to it. Brought up to date on every page creation, save and deletion.

#include <boost/json.hpp>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::links {

/** The index, or an empty record when the manifest or the key is missing. */
boost::json::object loadLinkIndex(EngineContext& engine, const LogSink& sink,
                                  std::string_view vaultPath);
void saveLinkIndex(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                   const boost::json::object& linkIndex);

/**
 * Replaces the backlinks of page `pageId` by those its `content` holds. When
 * that leaves the index as it was, the manifest is not written. The index is
 * derived from the page files, so its write may be deferred. Returns false
 * when the index could not be brought up to date (logged).
 */
bool updateLinkIndex(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                     std::string_view pageId, std::string_view title,
                     const boost::json::value& content);
/**
 * The whole index built from the page files of `pages` (read from disk, a
 * page whose file is missing or damaged contributes nothing). A backlink that
 * `earlierIndex` already holds keeps its creation time.
 */
boost::json::object builtLinkIndex(fs::FileSystem& files, std::string_view vaultPath,
                                   const boost::json::array& pages,
                                   const boost::json::object& earlierIndex);

/** Drops the page's key and every backlink whose source it is. */
void removeFromLinkIndex(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                         std::string_view pageId);

}  // namespace vantelo::core::links
