#pragma once
// The engine's only way to touch the disk. A real POSIX implementation serves
// the application; a fault-injecting double lets tests fail writes after N
// bytes, fail renames, fill the disk or deny access, and check that the
// previous file always survives.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantelo::fs {

/** Any failed file operation. `what()` names the operation, the path and the cause. */
class FsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/** What the engine needs to notice that a cached file changed on disk. */
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t mtimeNs = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct DirEntry {
  std::string name;
  bool isDirectory = false;
  bool isFile = false;
  bool isSymlink = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual bool exists(const std::filesystem::path& path) = 0;
  /** Throws FsError when the file is missing or unreadable. */
  virtual std::string readFile(const std::filesystem::path& path) = 0;
  /** Stamp of an existing file; throws FsError when it is missing. */
  virtual FileStamp stamp(const std::filesystem::path& path) = 0;
  /**
   * Replaces `path` atomically: temporary file in the same folder, fsync,
   * rename over the target, fsync the folder. On failure the previous file is
   * intact and the temporary file is gone.
   */
  virtual void writeFileAtomic(const std::filesystem::path& path, std::string_view contents) = 0;
  virtual void createDirectories(const std::filesystem::path& path) = 0;
  virtual std::vector<DirEntry> listDirectory(const std::filesystem::path& path) = 0;
  /** Removes a file or an empty directory. */
  virtual void remove(const std::filesystem::path& path) = 0;
  /** Removes a directory with everything beneath it. */
  virtual void removeAll(const std::filesystem::path& path) = 0;
  virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

}  // namespace vantelo::fs
