#include "vantelo/fs/posix_file_system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>

namespace vantelo::fs {

namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr mode_t kFileMode = 0666;  // narrowed by the umask, like any new file
constexpr mode_t kDirectoryMode = 0777;

[[noreturn]] void fail(std::string_view operation, const std::filesystem::path& path, int error) {
  throw FsError(std::string(operation) + " failed for " + path.string() + ": " +
                std::strerror(error));
}

std::filesystem::path parentOf(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
  static std::atomic<unsigned long> counter{0};
  return target.parent_path() / ("." + target.filename().string() + std::string(kTemporaryMarker) +
                                 std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(std::shared_ptr<SystemCalls> calls) : calls_(std::move(calls)) {}

  bool exists(const std::filesystem::path& path) override {
    struct stat info {};
    return calls_->stat(path.c_str(), &info) == 0;
  }

  std::string readFile(const std::filesystem::path& path) override {
    const int fd = calls_->open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) fail("open", path, errno);
    // Read straight into the result, sized from the file's length (a
    // manifest can be 100 MB): one allocation instead of a copy per chunk and
    // a copy per doubling. The length is only a hint; reading goes on to the
    // end whatever it is.
    constexpr std::size_t kChunk = 64 * 1024;
    struct stat info {};
    const std::size_t expected =
        calls_->stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    std::string contents(expected + 1, '\0');
    std::size_t used = 0;
    for (;;) {
      if (used == contents.size()) contents.resize(contents.size() + std::max(used, kChunk));
      const ssize_t got = calls_->read(fd, contents.data() + used, contents.size() - used);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        calls_->close(fd);
        fail("read", path, error);
      }
      used += static_cast<std::size_t>(got);
    }
    calls_->close(fd);
    contents.resize(used);
    return contents;
  }

  FileStamp stamp(const std::filesystem::path& path) override {
    struct stat info {};
    if (calls_->stat(path.c_str(), &info) != 0) fail("stat", path, errno);
    return {static_cast<std::uintmax_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(info.st_ino)};
  }

  void writeFileAtomic(const std::filesystem::path& path, std::string_view contents) override {
    const auto temporary = temporaryPathFor(path);
    const int fd =
        calls_->open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0) fail("create", path, errno);

    // From here on a failure removes the temporary file; the target is untouched.
    const auto abandon = [&](std::string_view operation, int error, bool open) {
      if (open) calls_->close(fd);
      calls_->remove(temporary.c_str());
      fail(operation, path, error);
    };
    std::size_t written = 0;
    while (written < contents.size()) {
      const ssize_t put = calls_->write(fd, contents.data() + written, contents.size() - written);
      if (put < 0) {
        if (errno == EINTR) continue;
        abandon("write", errno, true);
      }
      written += static_cast<std::size_t>(put);
    }
    if (calls_->fsync(fd) != 0) abandon("fsync", errno, true);
    if (calls_->close(fd) != 0) abandon("close", errno, false);
    if (calls_->rename(temporary.c_str(), path.c_str()) != 0) abandon("rename", errno, false);
    syncFolder(parentOf(path));
  }

  void createDirectories(const std::filesystem::path& path) override {
    std::filesystem::path prefix;
    for (const auto& part : path) {
      prefix /= part;
      if (calls_->mkdir(prefix.c_str(), kDirectoryMode) == 0) continue;
      const int error = errno;
      struct stat info {};
      if (calls_->stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
      fail("mkdir", prefix, error == EEXIST ? ENOTDIR : error);
    }
  }

  std::vector<DirEntry> listDirectory(const std::filesystem::path& path) override {
    std::vector<DirEntry> entries;
    if (calls_->readDirectory(path.c_str(), entries) != 0) fail("list directory", path, errno);
    return entries;
  }

  void remove(const std::filesystem::path& path) override {
    if (calls_->remove(path.c_str()) != 0) fail("remove", path, errno);
    syncFolder(parentOf(path));
  }

  void removeAll(const std::filesystem::path& path) override {
    removeTree(path);
    syncFolder(parentOf(path));
  }

  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (calls_->rename(from.c_str(), to.c_str()) != 0) fail("rename", from, errno);
    syncFolder(parentOf(to));
    if (parentOf(from) != parentOf(to)) syncFolder(parentOf(from));
  }

 private:
  void removeTree(const std::filesystem::path& path) {
    struct stat info {};
    if (calls_->lstat(path.c_str(), &info) != 0) fail("remove", path, errno);
    if (S_ISDIR(info.st_mode)) {
      for (const auto& entry : listDirectory(path)) removeTree(path / entry.name);
    }
    if (calls_->remove(path.c_str()) != 0) fail("remove", path, errno);
  }

  /** Makes a rename or removal in `folder` durable. */
  void syncFolder(const std::filesystem::path& folder) {
    const int fd = calls_->open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) fail("open folder", folder, errno);
    const int result = calls_->fsync(fd);
    const int error = errno;
    calls_->close(fd);
    if (result != 0) fail("fsync folder", folder, error);
  }

  std::shared_ptr<SystemCalls> calls_;
};

}  // namespace

std::shared_ptr<FileSystem> makePosixFileSystem() {
  return makePosixFileSystem(std::make_shared<SystemCalls>());
}

std::shared_ptr<FileSystem> makePosixFileSystem(std::shared_ptr<SystemCalls> calls) {
  return std::make_shared<PosixFileSystem>(std::move(calls));
}

bool isTemporaryFile(const std::filesystem::path& path) {
  return temporaryFileTarget(path).has_value();
}

std::optional<std::filesystem::path> temporaryFileTarget(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t marker = name.rfind(kTemporaryMarker);
  if (name.empty() || name[0] != '.' || marker == std::string::npos || marker < 2)
    return std::nullopt;
  const std::string_view suffix = std::string_view(name).substr(marker + kTemporaryMarker.size());
  const bool numbered =
      !suffix.empty() && suffix.find_first_not_of("0123456789-") == std::string_view::npos;
  if (!numbered) return std::nullopt;
  return path.parent_path() / name.substr(1, marker - 1);
}

std::size_t removeAbandonedTemporaryFiles(FileSystem& fileSystem,
                                          const std::filesystem::path& folder) {
  std::size_t removed = 0;
  for (const auto& entry : fileSystem.listDirectory(folder)) {
    if (!entry.isFile || !isTemporaryFile(entry.name)) continue;
    const std::string_view name = entry.name;
    const auto digits = name.substr(name.rfind(kTemporaryMarker) + kTemporaryMarker.size());
    pid_t writer = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), writer);
    // Checked before kill(): 0 or a negative number would probe a process group.
    if (writer <= 0) continue;
    // A process that still runs may be writing it; a reused pid only delays the clean-up.
    if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno == EPERM) continue;
    fileSystem.remove(folder / entry.name);
    ++removed;
  }
  return removed;
}

}  // namespace vantelo::fs
