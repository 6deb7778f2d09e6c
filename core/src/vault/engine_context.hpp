#pragma once
// What every engine operation works with: the configuration, the file system
// and the store of JSON files (with its per-file order and cache).

#include <memory>

#include "vantelo/core/engine_commands.hpp"
#include "vault/json_file_store.hpp"

namespace vantelo::core {

struct EngineContext {
  EngineContext(EngineConfig configuration, std::shared_ptr<fs::FileSystem> fileSystem)
      : config(std::move(configuration)), files(*fileSystem), store(std::move(fileSystem)) {}

  EngineConfig config;
  fs::FileSystem& files;
  JsonFileStore store;
};

}  // namespace vantelo::core
