#include "vault/registry.hpp"

#include <algorithm>

#include "vault/document_shapes.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/timestamps.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::registry {

namespace {

using Session = JsonFileStore::Session;

boost::json::object emptyRegistry() {
  return {{"version", kFormatVersion}, {"vaults", boost::json::array()}};
}

Session openRegistry(EngineContext& engine, const ServiceLog& log) {
  engine.sweeper.sweepOnce(engine.files, engine.config.appDataDir, log);
  // The application-data folder is created on demand, like the interface's writeJson does.
  return engine.store.open(engine.config.appDataDir / kRegistryName,
                           {JsonFileStore::Caching::keep, kMaxJsonFileBytes, true, {}, {}, {}, {}},
                           log);
}

/**
 * The registry to work on: the file's, or a fresh empty one written in place
 * of a missing file, or of a damaged file once that is safely moved aside.
 * Null when the file exists but cannot be read or moved: then nothing may be
 * written over it.
 */
const boost::json::value* usableRegistry(Session& session, const ServiceLog& log) {
  if (const auto* registry = session.load()) {
    const auto problem = registryProblem(*registry);
    if (!problem) return registry;
    log("Registry file is not a registry:", {*problem});
  }
  if (session.status() == ReadStatus::unreadable) return nullptr;
  if (session.status() == ReadStatus::missing) {
    log("Registry file not found, creating empty registry");
  } else {
    const auto aside = session.moveAside();
    if (!aside) return nullptr;
    log("Damaged registry file moved aside to:", {aside->string()});
  }
  return session.write(emptyRegistry()) ? session.load() : nullptr;
}

boost::json::object registryEntry(const boost::json::object& vault, std::string_view addedAt,
                                  std::string_view now) {
  return {{"id", vault.at("id")},
          {"name", vault.at("name")},
          {"path", vault.at("path")},
          {"addedAt", addedAt},
          {"lastOpenedAt", now}};
}

}  // namespace

boost::json::object loadVaultRegistry(EngineContext& engine, const LogSink& sink) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to load vault registry:", emptyRegistry(), [&] {
    auto session = openRegistry(engine, log);
    if (const auto* registry = usableRegistry(session, log)) return registry->get_object();
    log("Failed to load vault registry:", {session.path().string()});
    return emptyRegistry();
  });
}

bool saveVaultRegistry(EngineContext& engine, const LogSink& sink,
                       const boost::json::object& registry) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to save vault registry:", false,
                 [&] { return openRegistry(engine, log).write(registry); });
}

bool registerVault(EngineContext& engine, const LogSink& sink, const boost::json::object& vault) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to register vault:", false, [&] {
    auto session = openRegistry(engine, log);
    if (!usableRegistry(session, log)) return false;
    // Entries are matched on the folder the path resolves to, so `v`, `v/`,
    // `//v` and a path through a link to it are one vault, stored under the
    // resolved path; spellings an older registry kept apart fold into the first.
    const std::string path =
        resolvedFolder(engine.files, std::string(textAt(vault, "path").value_or(""))).string();
    boost::json::object resolved = vault;
    resolved["path"] = path;
    const auto sameFolder = [&](const boost::json::value& entry) {
      const auto stored = textAt(entry, "path");
      return stored &&
             (*stored == path || resolvedFolder(engine.files, std::string(*stored)) == path);
    };
    const std::string now = nowIsoTimestamp();
    auto& registry = session.edit().get_object();
    auto& vaults = registry["vaults"].get_array();
    auto known = std::find_if(vaults.begin(), vaults.end(), sameFolder);
    if (known == vaults.end()) {
      vaults.push_back(registryEntry(resolved, now, now));
    } else {
      // The folder keeps one entry; its id and name follow the vault. Keys the
      // engine does not know stay, after the ones it writes.
      auto& old = known->get_object();
      auto entry = registryEntry(resolved, textAt(old, "addedAt").value_or(now), now);
      for (const auto& [key, value] : old) entry.emplace(key, value);
      *known = std::move(entry);
      const auto first = known - vaults.begin() + 1;
      vaults.erase(std::remove_if(vaults.begin() + first, vaults.end(), sameFolder), vaults.end());
    }
    registry["lastOpenedVaultId"] = vault.at("id");
    return session.save();
  });
}

bool unregisterVault(EngineContext& engine, const LogSink& sink, std::string_view vaultId) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to unregister vault:", false, [&] {
    auto session = openRegistry(engine, log);
    if (!usableRegistry(session, log)) return false;
    auto& registry = session.edit().get_object();
    auto& vaults = registry["vaults"].get_array();
    vaults.erase(std::remove_if(vaults.begin(), vaults.end(),
                                [&](const auto& entry) { return hasId(entry, vaultId); }),
                 vaults.end());
    if (textAt(registry, "lastOpenedVaultId") == vaultId) removeKey(registry, "lastOpenedVaultId");
    return session.save();
  });
}

bool markVaultOpened(EngineContext& engine, const LogSink& sink, std::string_view vaultId) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to mark vault opened:", false, [&] {
    auto session = openRegistry(engine, log);
    const auto* current = usableRegistry(session, log);
    if (!current) return false;
    const auto position = findById(current->at("vaults").get_array(), vaultId);
    if (!position) return false;
    auto& registry = session.edit().get_object();
    registry["vaults"].get_array()[*position].get_object()["lastOpenedAt"] = nowIsoTimestamp();
    registry["lastOpenedVaultId"] = vaultId;
    return session.save();
  });
}

boost::json::array listVaults(EngineContext& engine, const LogSink& sink) {
  return loadVaultRegistry(engine, sink).at("vaults").get_array();
}

}  // namespace vantelo::core::registry
