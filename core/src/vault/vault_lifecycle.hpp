#pragma once
// Creating, recognising, opening and erasing vault folders.

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::lifecycle {

std::string getVaultMetaDir(std::string_view vaultPath);
std::string getVaultManifestPath(std::string_view vaultPath);
bool isValidVault(EngineContext& engine, std::string_view vaultPath);

/**
 * The new vault record, or null. A folder that already holds a manifest is
 * opened instead; a damaged manifest there is moved aside first.
 */
boost::json::value createVault(EngineContext& engine, const LogSink& sink,
                               std::string_view vaultPath, std::string_view name,
                               std::optional<std::string_view> description);
boost::json::value openVault(EngineContext& engine, const LogSink& sink,
                             std::string_view vaultPath);
boost::json::value loadVaultInfo(EngineContext& engine, const LogSink& sink,
                                 std::string_view vaultPath);

/** Whether another process holds the vault open (its lock). */
bool isOpenElsewhere(EngineContext& engine, std::string_view vaultPath);

/**
 * Erases what the vault owns in its folder (its metadata folder and listed
 * page files), then the folder when nothing else is left. Refuses folders
 * without a readable manifest and the protected roots. True when everything
 * the vault owned is gone, whether or not the folder stays for other files.
 */
bool deleteVaultData(EngineContext& engine, const LogSink& sink, std::string_view vaultPath);

}  // namespace vantelo::core::lifecycle
