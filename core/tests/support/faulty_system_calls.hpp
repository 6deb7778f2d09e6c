#pragma once
// The system-call layer beneath FaultyFileSystem: real calls, plus injected
// failures and a journal of everything not yet durable.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::fs::testing {

class FaultySystemCalls final : public SystemCalls {
 public:
  struct Faults {
    std::optional<std::size_t> writeFailsAfter;
    std::filesystem::path writeFailsOnly;
    bool renameFails = false;
    std::filesystem::path renameFailsOnly;
    std::optional<std::size_t> diskBytesLeft;
    bool accessDenied = false;
    std::filesystem::path accessDeniedOnly;
    std::optional<std::size_t> stepsBeforeCrash;
  };

  void setFaults(const Faults& faults);
  Faults faults() const;
  void restartAfterCrash();
  std::size_t stepsTaken() const;
  std::size_t renamesOnto(const std::filesystem::path& path) const;

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t read(int fd, void* buffer, std::size_t size) override;
  ssize_t write(int fd, const void* data, std::size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int stat(const char* path, struct stat* out) override;
  int lstat(const char* path, struct stat* out) override;
  int mkdir(const char* path, mode_t mode) override;
  int rename(const char* from, const char* to) override;
  int remove(const char* path) override;
  int readDirectory(const char* path, std::vector<DirEntry>& out) override;
  int access(const char* path, int mode) override;
  int openat(int dirFd, const char* name, int flags, mode_t mode) override;
  int unlinkat(int dirFd, const char* name, int flags) override;

 private:
  struct OpenFile {
    std::string path;
    bool directory = false;
    std::size_t bytesWritten = 0;
  };
  /** How to take back a change to a folder that its fsync has not yet made durable. */
  struct Undo {
    enum class Kind { Created, Renamed, Removed } kind;
    std::string folder;
    std::string path;
    std::string renamedFrom;
    std::optional<std::string> previousContents;
  };

  /** Counts a changing call; false once the process has "died". */
  bool step();
  bool denied(const std::string& path) const;
  /** The path of `name` inside the folder open as `dirFd`. */
  std::string pathAt(int dirFd, const char* name) const;
  std::optional<std::string> contentsOf(const std::string& path) const;

  mutable std::mutex mutex_;
  Faults faults_;
  bool crashed_ = false;
  std::size_t steps_ = 0;
  std::map<int, OpenFile> openFiles_;
  /** File path -> its size at the last fsync, for files written since. */
  std::map<std::string, std::size_t> unsyncedData_;
  std::vector<Undo> journal_;
  std::map<std::string, std::size_t> renamesOnto_;
};

/** Whether `path` is `only`, a temporary file of it, or lies beneath it; an empty `only` matches
 * all. */
bool affects(const std::filesystem::path& only, const std::filesystem::path& path);

}  // namespace vantelo::fs::testing
