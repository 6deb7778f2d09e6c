#pragma once
// The real file system, and the system calls beneath it. The calls sit behind
// their own small seam so that the fault-injecting test double can make any
// one of them fail (or "crash" the process) while the very code the
// application runs handles the failure.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "vantelo/fs/file_system.hpp"

namespace vantelo::fs {

/** The POSIX calls PosixFileSystem makes; each returns like the call itself and sets errno. */
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual ssize_t read(int fd, void* buffer, std::size_t size);
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int stat(const char* path, struct stat* out);
  virtual int lstat(const char* path, struct stat* out);
  virtual int mkdir(const char* path, mode_t mode);
  virtual int rename(const char* from, const char* to);
  /** unlink for a file, rmdir for an empty directory. */
  virtual int remove(const char* path);
  /** The entries of a directory, without "." and "..", with lstat's view of their type. */
  virtual int readDirectory(const char* path, std::vector<DirEntry>& out);
  virtual int fstat(int fd, struct stat* out);
  virtual int fchmod(int fd, mode_t mode);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual int access(const char* path, int mode);
  virtual int openat(int dirFd, const char* name, int flags, mode_t mode);
  virtual int fstatat(int dirFd, const char* name, struct stat* out, int flags);
  virtual int unlinkat(int dirFd, const char* name, int flags);
  /** Like readDirectory, for the directory open as `dirFd` (which stays open). */
  virtual int readDirectoryAt(int dirFd, std::vector<DirEntry>& out);
};

std::shared_ptr<FileSystem> makePosixFileSystem();
std::shared_ptr<FileSystem> makePosixFileSystem(std::shared_ptr<SystemCalls> calls);

/**
 * The temporary file an atomic write of `target` uses lives in the same
 * folder as ".<name>.tmp-<pid>-<n>", where a long name is cut short so the
 * temporary name stays within the 255-byte limit of a file name. A process
 * killed mid-write leaves it behind; it is never mistaken for the target.
 */
bool isTemporaryFile(const std::filesystem::path& path);
/**
 * The file a temporary file was meant to replace (for a cut-short name, the
 * file whose name begins with it), or nothing for other paths.
 */
std::optional<std::filesystem::path> temporaryFileTarget(const std::filesystem::path& path);
/**
 * Removes the temporary files in `folder` whose writing process no longer
 * runs (it was killed mid-write); files of running processes, this one
 * included, stay. Returns how many were removed. Throws FsError.
 */
std::size_t removeAbandonedTemporaryFiles(FileSystem& fileSystem,
                                          const std::filesystem::path& folder);

}  // namespace vantelo::fs
