#pragma once
// The engine's side of page history: the one place where vault operations
// hand a page's text to the configured history before it changes or goes.
// Without a configured history every call does nothing.

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "vault/engine_context.hpp"
#include "vault/service_log.hpp"

namespace vantelo::core::history {

/** The vault id a manifest records (`vault.id`). */
std::optional<std::string> vaultIdIn(const boost::json::object& manifest);
/** The vault id of the vault at `vaultPath`, read from its manifest (takes the manifest). */
std::optional<std::string> vaultIdOf(EngineContext& engine, const ServiceLog& log,
                                     std::string_view vaultPath);

/** Records the text of a page file just written (reason "save"); takes the manifest. */
void keepWrittenPage(EngineContext& engine, const ServiceLog& log, std::string_view vaultPath,
                     std::string_view pageId, std::string pageText);
/**
 * Records the page file `<pageId>.json` as it is on disk, before an operation
 * changes or removes it. `vaultId` comes from a manifest the caller may hold.
 */
void keepPageFileOnDisk(EngineContext& engine, const ServiceLog& log, std::string_view vaultId,
                        const std::filesystem::path& pageFile, std::string_view reason);

}  // namespace vantelo::core::history
