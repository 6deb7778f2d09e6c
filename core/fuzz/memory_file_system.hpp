#pragma once
// A file system held in memory, so a fuzzer can run thousands of engine
// operations a second without touching (or fsyncing) the disk.

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "vantelo/fs/file_system.hpp"

namespace vantelo::fuzz {

class MemoryFileSystem final : public fs::FileSystem {
 public:
  bool exists(const std::filesystem::path& path) override;
  std::string readFile(const std::filesystem::path& path,
                       std::size_t maxBytes = fs::kNoSizeLimit) override;
  fs::FileStamp stamp(const std::filesystem::path& path) override;
  void writeFileAtomic(const std::filesystem::path& path, std::string_view contents) override;
  void appendFileSynced(const std::filesystem::path& path, std::string_view contents) override;
  bool isWritable(const std::filesystem::path& path) override;
  std::filesystem::path realPath(const std::filesystem::path& path) override;
  void createDirectories(const std::filesystem::path& path) override;
  std::vector<fs::DirEntry> listDirectory(const std::filesystem::path& path) override;
  void remove(const std::filesystem::path& path) override;
  void removeAll(const std::filesystem::path& path) override;
  bool removeOwnedEntries(const std::filesystem::path& folder, const std::filesystem::path& marker,
                          const std::vector<std::string>& owned) override;
  bool isSymlink(const std::filesystem::path& path) override;
  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override;

  /** Every file with its contents. */
  std::map<std::string, std::string> files() const;
  /**
   * Calls `watcher` with the operation's name ("read", "realPath", ...) and
   * each path it names, before the operation runs; set it before the first
   * operation.
   */
  using Watcher = std::function<void(std::string_view operation, const std::string& path)>;
  void watchPaths(Watcher watcher);

 private:
  struct File {
    std::string contents;
    std::uint64_t inode;
  };
  bool isDirectory(const std::string& path) const;
  bool isEmptyDirectory(const std::string& path) const;
  void named(std::string_view operation, const std::filesystem::path& path) const;

  mutable std::mutex mutex_;
  std::map<std::string, File> files_;
  std::set<std::string> directories_{"/"};
  std::uint64_t nextInode_ = 1;
  Watcher watcher_;
};

}  // namespace vantelo::fuzz
