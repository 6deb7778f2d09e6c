#pragma once
// The engine's only way to touch the disk. A real POSIX implementation serves
// the application; a fault-injecting double lets tests fail writes after N
// bytes, fail renames, fill the disk or deny access, and check that the
// previous file always survives.

#include <cstdint>
#include <filesystem>
#include <limits>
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

/** No size limit for readFile. */
inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual bool exists(const std::filesystem::path& path) = 0;
  /**
   * The whole file. Throws FsError when it is missing or unreadable, when it
   * is not a regular file (a named pipe or device could block the reader for
   * ever), and when it holds more than `maxBytes` bytes.
   */
  virtual std::string readFile(const std::filesystem::path& path,
                               std::size_t maxBytes = kNoSizeLimit) = 0;
  /** Stamp of an existing file; throws FsError when it is missing. */
  virtual FileStamp stamp(const std::filesystem::path& path) = 0;
  /**
   * Replaces `path` atomically: temporary file in the same folder, fsync,
   * rename over the target, fsync the folder. On failure the previous file is
   * intact and the temporary file is gone. The new file keeps the mode (and,
   * where allowed, the owner) of the file it replaces; a file without any
   * write permission is refused, never replaced.
   */
  virtual void writeFileAtomic(const std::filesystem::path& path, std::string_view contents) = 0;
  /**
   * Adds `contents` at the end of `path` (made when missing, and then its
   * folder synced) and syncs the file before returning. A failure may leave
   * part of `contents` at the end; the caller must cope with a torn tail.
   */
  virtual void appendFileSynced(const std::filesystem::path& path, std::string_view contents) = 0;
  /**
   * Whether a write of `path` can be expected to succeed: the file (when it
   * exists) and its folder are writable. A hint for refusing a change up
   * front; the write itself still reports its own failure.
   */
  virtual bool isWritable(const std::filesystem::path& path) = 0;
  /** The absolute path with every symbolic link resolved; throws FsError when it does not exist. */
  virtual std::filesystem::path realPath(const std::filesystem::path& path) = 0;
  virtual void createDirectories(const std::filesystem::path& path) = 0;
  virtual std::vector<DirEntry> listDirectory(const std::filesystem::path& path) = 0;
  /** Removes a file or an empty directory. */
  virtual void remove(const std::filesystem::path& path) = 0;
  /**
   * Removes a directory with everything beneath it (or a single file or
   * link). Works through directory handles and follows no symbolic link, in
   * the path or beneath it: a link is removed, never what it points to, and a
   * folder swapped for a link midway makes the removal fail. It never enters
   * another file system: a folder mounted beneath stays, with everything in
   * it and the folders above it, and the removal then fails naming it.
   */
  virtual void removeAll(const std::filesystem::path& path) = 0;
  /**
   * Removes the entries of `folder` named in `owned` (files, links, or
   * folders with everything beneath them, as removeAll), then `folder`
   * itself when nothing else is left in it. Only when `marker` (a path
   * relative to it) is a regular file in it, checked through the handle the
   * removal uses, so the folder checked is the folder emptied. A missing
   * owned entry is fine; one that lies on another file system than `folder`
   * is not entered, and, like any entry that could not be removed, makes the
   * call fail once the others are gone. Returns whether `folder` went too.
   */
  virtual bool removeOwnedEntries(const std::filesystem::path& folder,
                                  const std::filesystem::path& marker,
                                  const std::vector<std::string>& owned) = 0;
  /** Whether `path` itself is a symbolic link; false when nothing is there. */
  virtual bool isSymlink(const std::filesystem::path& path) = 0;
  virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

}  // namespace vantelo::fs
