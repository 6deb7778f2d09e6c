#pragma once
// The `history.*` commands: a page's versions, one version's content,
// restoring a page to a version (same page id, current content kept first),
// the pages deleted for ever that history still holds and putting one back,
// clearing a vault's history and its size budget. Each finds the vault's
// history by the id its manifest records.

#include <boost/json.hpp>
#include <cstdint>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::history {

/** [{versionId, savedAt, size, reason}], newest first; empty without history. */
boost::json::array listVersions(EngineContext& engine, const LogSink& sink,
                                std::string_view vaultPath, std::string_view pageId);
/** The version's page content tree, or null. */
boost::json::value readVersion(EngineContext& engine, const LogSink& sink,
                               std::string_view vaultPath, std::string_view pageId,
                               std::int64_t versionId);
/** True once the page file holds the version's content. */
bool restoreVersion(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                    std::string_view pageId, std::int64_t versionId);
/** [{pageId, title, deletedAt}] of pages deleted for ever that can be put back. */
boost::json::array listDeletedPages(EngineContext& engine, const LogSink& sink,
                                    std::string_view vaultPath);
/** Writes the page's last version back and lists it at the root; the new entry, or null. */
boost::json::value restoreDeletedPage(EngineContext& engine, const LogSink& sink,
                                      std::string_view vaultPath, std::string_view pageId);
bool clearHistory(EngineContext& engine, const LogSink& sink, std::string_view vaultPath);
void setHistoryBudget(EngineContext& engine, std::uint64_t bytes);

}  // namespace vantelo::core::history
