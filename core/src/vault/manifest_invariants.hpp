#pragma once
// The promises a manifest keeps, checked before every change that could break
// one: an id stands in at most one of `pages`, `folders` and the trash; a
// listed page has its file; a `parentId` names an existing folder; folders
// form a tree. A change that would break a promise is refused (the check
// answers why); promises a hand-edited or synced manifest already breaks are
// left as they are: only new breaks are refused, nothing is repaired
// silently.

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::invariants {

/** Why saving page entry `entry` would break a promise, or nothing. */
std::optional<std::string> pageEntryBreak(EngineContext& engine, std::string_view vaultPath,
                                          const boost::json::object& manifest,
                                          const boost::json::object& entry);

/** Why saving folder entry `entry` would break a promise, or nothing. */
std::optional<std::string> folderEntryBreak(const boost::json::object& manifest,
                                            const boost::json::object& entry);

/**
 * Why bringing back `entry` (rebuilt from a trash item of the given type,
 * with its parent already settled) would break a promise, or nothing.
 */
std::optional<std::string> restoreBreak(EngineContext& engine, std::string_view vaultPath,
                                        const boost::json::object& manifest, bool isPage,
                                        const boost::json::object& entry);

/** Whether a page file may be named after `pageId` and exists. */
bool pageFileExists(EngineContext& engine, std::string_view vaultPath, std::string_view pageId);

/** Whether `id` is the id of a page or folder held by an item of the trash. */
bool isInTrash(const boost::json::object& manifest, std::string_view id);

}  // namespace vantelo::core::invariants
