#pragma once
// One process per vault on a machine: the engine that opens a vault holds an
// advisory lock on a file named after the vault's resolved folder. The lock
// file lives in the application's data folder, never in the vault, so a sync
// tool never copies it; the system drops the lock when the process ends, even
// when it is killed. The holder listens beside the lock for a later process
// that asks it to bring its window forward (show_requests).

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "vault/show_requests.hpp"

namespace vantelo::core {

class VaultLock {
 public:
  /**
   * Locks under `lockFolder`; an empty folder turns locking off (tests, tools).
   * With `onShowRequest`, the vault held listens for processes that find it
   * held and want this process's window shown.
   */
  explicit VaultLock(std::filesystem::path lockFolder, std::function<void()> onShowRequest = {});
  ~VaultLock();
  VaultLock(const VaultLock&) = delete;
  VaultLock& operator=(const VaultLock&) = delete;

  enum class Result { held, heldElsewhere, failed };
  /**
   * Makes `vaultFolder` (resolved) the vault this engine holds, giving up the
   * one it held before. `heldElsewhere` when another process holds it; the
   * earlier vault stays held then, and the holder is asked to show its window.
   */
  Result take(const std::string& vaultFolder);
  /** Whether another process holds the vault's lock (false when this engine holds it). */
  bool heldElsewhere(const std::string& vaultFolder);

 private:
  std::filesystem::path lockFileOf(const std::string& vaultFolder) const;
  std::filesystem::path socketOf(const std::string& vaultFolder) const;
  /** An open descriptor holding the lock, -1 when another process holds it, -2 on failure. */
  int lockFile(const std::filesystem::path& path) const;

  const std::filesystem::path folder_;
  const std::function<void()> onShowRequest_;
  std::mutex mutex_;
  // Guarded by `mutex_`.
  std::string heldVault_;
  int heldFd_ = -1;
  std::unique_ptr<ShowRequests> showRequests_;
};

}  // namespace vantelo::core
