#pragma once
// System calls that show one folder as the root of another file system (its
// device id differs from its parent's), the way a disk mounted there looks,
// without the privileges a real mount needs.

#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::fs::testing {

class MountedSystemCalls final : public SystemCalls {
 public:
  explicit MountedSystemCalls(std::filesystem::path mountPoint)
      : mountPoint_(std::move(mountPoint)) {}

  int fstat(int fd, struct stat* out) override {
    const int result = SystemCalls::fstat(fd, out);
    if (result == 0 && pathOf(fd) == mountPoint_) ++out->st_dev;
    return result;
  }

 private:
  static std::filesystem::path pathOf(int fd) {
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::filesystem::path(std::string(buffer, static_cast<std::size_t>(length)))
                      : std::filesystem::path();
  }

  std::filesystem::path mountPoint_;
};

}  // namespace vantelo::fs::testing
