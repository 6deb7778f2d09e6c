#pragma once
// A file system for tests that fails on command. It is the real POSIX file
// system with a fault-injecting layer under it, at the level of single system
// calls, so the code under test meets exactly the errors a full disk or a
// revoked permission would give it. Like LevelDB's fault-injection Env it also
// remembers what was not yet made durable (file data before fsync, directory
// entries before the folder's fsync) and can throw that away to model a
// power cut or a killed process.

#include <cstddef>
#include <filesystem>
#include <memory>

#include "vantelo/fs/file_system.hpp"

namespace vantelo::fs::testing {

class FaultySystemCalls;

class FaultyFileSystem final : public FileSystem {
 public:
  FaultyFileSystem();
  ~FaultyFileSystem() override;

  bool exists(const std::filesystem::path& path) override;
  std::string readFile(const std::filesystem::path& path,
                       std::size_t maxBytes = kNoSizeLimit) override;
  FileStamp stamp(const std::filesystem::path& path) override;
  void writeFileAtomic(const std::filesystem::path& path, std::string_view contents) override;
  void appendFileSynced(const std::filesystem::path& path, std::string_view contents) override;
  bool isWritable(const std::filesystem::path& path) override;
  std::filesystem::path realPath(const std::filesystem::path& path) override;
  void createDirectories(const std::filesystem::path& path) override;
  std::vector<DirEntry> listDirectory(const std::filesystem::path& path) override;
  void remove(const std::filesystem::path& path) override;
  void removeAll(const std::filesystem::path& path) override;
  bool removeOwnedEntries(const std::filesystem::path& folder, const std::filesystem::path& marker,
                          const std::vector<std::string>& owned) override;
  bool isSymlink(const std::filesystem::path& path) override;
  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override;

  // Faults. `only` limits a fault to one file (its temporary files included)
  // or to everything beneath one folder; empty means every path.

  /** Every write of a file fails with EIO once `bytes` bytes of it are written. */
  void failWritesAfter(std::size_t bytes, const std::filesystem::path& only = {});
  /** Renames fail with EIO. */
  void failRenames(const std::filesystem::path& only = {});
  /** Writes fail with ENOSPC once `bytesLeft` more bytes have been written anywhere. */
  void fillDisk(std::size_t bytesLeft = 0);
  /** Every call on a matching path fails with EACCES. */
  void denyAccess(const std::filesystem::path& only = {});
  /**
   * The process "dies" after `steps` more changing system calls (create,
   * write, fsync, rename, remove, mkdir): that call and every later one fail
   * with EIO until restartAfterCrash().
   */
  void crashAfter(std::size_t steps);
  /** Drops every change not yet made durable, then lets calls succeed again. */
  void restartAfterCrash();
  void clearFaults();

  /** Changing system calls made so far: the range of crash points worth trying. */
  std::size_t stepsTaken() const;
  /** Times `path` was replaced by a rename; every completed atomic write is one. */
  std::size_t writeCount(const std::filesystem::path& path) const;

 private:
  std::shared_ptr<FaultySystemCalls> calls_;
  std::shared_ptr<FileSystem> inner_;
};

}  // namespace vantelo::fs::testing
