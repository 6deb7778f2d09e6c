/*
 * Thin wrappers over POSIX file calls that return the system's result and leave errno as the call
 * set it; open and openat alone retry while a signal interrupts them. Both directory listings end
 * in listEntries, which appends to the caller's vector without clearing it. It skips "." and ".."
 * and types each entry by an fstatat that does not follow links. readDirectoryAt lists through a
 * duplicate descriptor so the caller's own one stays open.
 */
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::fs {

int SystemCalls::open(const char* path, int flags, mode_t mode) {
  int fd;
  // EINTR means a signal arrived before the open finished, so the same call is simply tried again;
  // any other failure returns -1 at once.
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t SystemCalls::read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

ssize_t SystemCalls::write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int SystemCalls::fsync(int fd) { return ::fsync(fd); }

int SystemCalls::close(int fd) { return ::close(fd); }

int SystemCalls::stat(const char* path, struct stat* out) { return ::stat(path, out); }

int SystemCalls::lstat(const char* path, struct stat* out) { return ::lstat(path, out); }

int SystemCalls::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

int SystemCalls::rename(const char* from, const char* to) { return ::rename(from, to); }

int SystemCalls::remove(const char* path) { return ::remove(path); }

namespace {

/** Lists `dir` (closing it); entries are typed by fstatat without following links. */
int listEntries(DIR* dir, std::vector<DirEntry>& out) {
  const int dirFd = ::dirfd(dir);
  for (;;) {
    // readdir returns null both at the end and on error, so errno is cleared first and read
    // afterwards to tell the two apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // An entry that cannot be stat'ed, for instance one removed since readdir saw it, is left out
    // without failing the listing.
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    out.push_back(
        {std::string(name), S_ISDIR(info.st_mode), S_ISREG(info.st_mode), S_ISLNK(info.st_mode)});
  }
  // Saved because closedir may change errno; on a read error the entries already appended stay in
  // out.
  const int readError = errno;
  ::closedir(dir);
  errno = readError;
  return readError == 0 ? 0 : -1;
}

}  // namespace

int SystemCalls::readDirectory(const char* path, std::vector<DirEntry>& out) {
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return -1;
  return listEntries(dir, out);
}

int SystemCalls::fstat(int fd, struct stat* out) { return ::fstat(fd, out); }

int SystemCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int SystemCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int SystemCalls::access(const char* path, int mode) { return ::access(path, mode); }

int SystemCalls::openat(int dirFd, const char* name, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::openat(dirFd, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int SystemCalls::fstatat(int dirFd, const char* name, struct stat* out, int flags) {
  return ::fstatat(dirFd, name, out, flags);
}

int SystemCalls::unlinkat(int dirFd, const char* name, int flags) {
  return ::unlinkat(dirFd, name, flags);
}

int SystemCalls::readDirectoryAt(int dirFd, std::vector<DirEntry>& out) {
  // fdopendir takes over the descriptor it is given: hand it a copy.
  const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return -1;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    // Kept across close so the caller sees why fdopendir failed, not close's result.
    const int error = errno;
    ::close(copy);
    errno = error;
    return -1;
  }
  ::rewinddir(dir);
  return listEntries(dir, out);
}

}  // namespace vantelo::fs
