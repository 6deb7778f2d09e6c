#pragma once
// What every engine operation works with: the configuration, the file system,
// the store of JSON files (with its per-file order and cache) and the clean-up
// of temporary files that killed writers left behind.

#include <memory>

#include "vantelo/core/engine_commands.hpp"
#include "vault/abandoned_writes.hpp"
#include "vault/json_file_store.hpp"
#include "vault/vault_lock.hpp"

namespace vantelo::core {

struct EngineContext {
  EngineContext(EngineConfig configuration, std::shared_ptr<fs::FileSystem> fileSystem)
      : config(std::move(configuration)),
        files(*fileSystem),
        store(std::move(fileSystem), config.deferredWriteDelay),
        lock(config.lockFolder, config.onShowRequest) {}

  EngineConfig config;
  fs::FileSystem& files;
  JsonFileStore store;
  AbandonedWriteSweeper sweeper;
  VaultLock lock;
  /** Called with the resolved folder of each vault opened or created (starts its watcher). */
  std::function<void(const std::string& vaultFolder)> vaultOpened;
};

}  // namespace vantelo::core
