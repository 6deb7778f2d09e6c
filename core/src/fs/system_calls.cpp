#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::fs {

int SystemCalls::open(const char* path, int flags, mode_t mode) {
  int fd;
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

int SystemCalls::readDirectory(const char* path, std::vector<DirEntry>& out) {
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return -1;
  const int dirFd = ::dirfd(dir);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    out.push_back(
        {std::string(name), S_ISDIR(info.st_mode), S_ISREG(info.st_mode), S_ISLNK(info.st_mode)});
  }
  const int readError = errno;
  ::closedir(dir);
  errno = readError;
  return readError == 0 ? 0 : -1;
}

}  // namespace vantelo::fs
