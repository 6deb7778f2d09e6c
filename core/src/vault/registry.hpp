#pragma once
// The registry of known vaults, `vaults.json` in the application-data folder.

#include <boost/json.hpp>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::registry {

/** Never fails: a missing registry is created; a damaged one is moved aside first. */
boost::json::object loadVaultRegistry(EngineContext& engine, const LogSink& sink);
bool saveVaultRegistry(EngineContext& engine, const LogSink& sink,
                       const boost::json::object& registry);
bool registerVault(EngineContext& engine, const LogSink& sink, const boost::json::object& vault);
bool unregisterVault(EngineContext& engine, const LogSink& sink, std::string_view vaultId);
bool markVaultOpened(EngineContext& engine, const LogSink& sink, std::string_view vaultId);
boost::json::array listVaults(EngineContext& engine, const LogSink& sink);

}  // namespace vantelo::core::registry
