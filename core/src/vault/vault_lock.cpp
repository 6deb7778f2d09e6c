/*
 * Keeps one process per vault by holding an flock on a lock file named from a hash of the resolved
 * folder, with a show-request socket of the same name beside it. take and heldElsewhere both run
 * under mutex_ and both go through lockFile. take swaps in the new descriptor and listener only
 * after the new lock succeeds. heldElsewhere only probes, taking the lock and releasing it at
 * once.
 */
#include "vault/vault_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace vantelo::core {

namespace {

/** FNV-1a: the same name for the same folder in every build and version. */
std::string folderKey(const std::string& folder) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char c : folder) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  char text[17];
  // "%016llx" pads to 16 hex digits, and text holds them plus the terminator.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

constexpr int kHeldElsewhere = -1;
constexpr int kFailed = -2;

}  // namespace

VaultLock::VaultLock(std::filesystem::path lockFolder, std::function<void()> onShowRequest)
    : folder_(std::move(lockFolder)), onShowRequest_(std::move(onShowRequest)) {}

VaultLock::~VaultLock() {
  // The socket goes before the lock, so no later holder's socket is removed.
  showRequests_.reset();
  if (heldFd_ >= 0) ::close(heldFd_);
}

std::filesystem::path VaultLock::lockFileOf(const std::string& vaultFolder) const {
  return folder_ / (folderKey(vaultFolder) + ".lock");
}

std::filesystem::path VaultLock::socketOf(const std::string& vaultFolder) const {
  return folder_ / (folderKey(vaultFolder) + ".sock");
}

int VaultLock::lockFile(const std::filesystem::path& path) const {
  std::error_code ignored;
  // Errors are ignored here; a missing folder shows up as a failed open, which gives kFailed.
  std::filesystem::create_directories(folder_, ignored);
  ::chmod(folder_.c_str(), 0700);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return kFailed;
  // LOCK_NB returns at once on a held lock, and only EWOULDBLOCK counts as held elsewhere.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  const int error = errno;
  ::close(fd);
  return error == EWOULDBLOCK ? kHeldElsewhere : kFailed;
}

VaultLock::Result VaultLock::take(const std::string& vaultFolder) {
  if (folder_.empty()) return Result::held;
  std::lock_guard guard(mutex_);
  // flock locks belong to an open descriptor, so a second open of the held file in this process
  // would see its own lock as held elsewhere.
  if (heldFd_ >= 0 && heldVault_ == vaultFolder) return Result::held;
  const int fd = lockFile(lockFileOf(vaultFolder));
  if (fd == kHeldElsewhere) {
    askToShow(socketOf(vaultFolder));
    return Result::heldElsewhere;
  }
  if (fd == kFailed) return Result::failed;
  // The old listener and lock go only after the new lock is taken, so a failed take leaves the
  // earlier vault held.
  showRequests_.reset();
  if (heldFd_ >= 0) ::close(heldFd_);
  heldFd_ = fd;
  heldVault_ = vaultFolder;
  if (onShowRequest_) {
    showRequests_ = std::make_unique<ShowRequests>(socketOf(vaultFolder), onShowRequest_);
  }
  return Result::held;
}

bool VaultLock::heldElsewhere(const std::string& vaultFolder) {
  if (folder_.empty()) return false;
  std::lock_guard guard(mutex_);
  if (heldFd_ >= 0 && heldVault_ == vaultFolder) return false;
  const int fd = lockFile(lockFileOf(vaultFolder));
  // Closing the descriptor releases the lock the probe just took.
  if (fd >= 0) ::close(fd);
  return fd == kHeldElsewhere;
}

}  // namespace vantelo::core
