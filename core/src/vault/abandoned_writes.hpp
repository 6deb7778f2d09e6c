#pragma once
// A writer killed mid-write leaves its temporary file next to the target (a
// manifest's can be as large as the manifest). The engine removes those of
// dead writers once per folder for its lifetime: the application-data folder
// before the registry is first read, a vault's folders when it is opened.

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_set>

#include "vantelo/fs/file_system.hpp"
#include "vault/service_log.hpp"

namespace vantelo::core {

class AbandonedWriteSweeper {
 public:
  void sweepOnce(fs::FileSystem& files, const std::filesystem::path& folder, const ServiceLog& log);

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> swept_;
};

}  // namespace vantelo::core
