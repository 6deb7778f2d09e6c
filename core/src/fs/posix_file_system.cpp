#include "vantelo/fs/posix_file_system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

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

[[noreturn]] void failBecause(std::string_view operation, const std::filesystem::path& path,
                              std::string_view cause) {
  throw FsError(std::string(operation) + " failed for " + path.string() + ": " +
                std::string(cause));
}

// A file name may hold 255 bytes. The temporary name adds a dot and the
// marker with two numbers to the target's name; a long name is cut short
// (at a character boundary) so names near the limit can still be written.
constexpr std::size_t kMaxNameBytes = 255;

std::string shortenedName(const std::string& name, std::size_t room) {
  if (name.size() <= room) return name;
  std::size_t cut = room;
  // Never split a UTF-8 sequence: step back over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
  static std::atomic<unsigned long> counter{0};
  const std::string suffix =
      std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  const std::string name =
      shortenedName(target.filename().string(), kMaxNameBytes - 1 - suffix.size());
  return target.parent_path() / ("." + name + suffix);
}

/** A descriptor closed when the holder goes out of scope. */
class Descriptor {
 public:
  Descriptor(SystemCalls& calls, int fd) : calls_(&calls), fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept
      : calls_(other.calls_), fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      calls_ = other.calls_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }

 private:
  void reset() {
    if (fd_ >= 0) calls_->close(fd_);
    fd_ = -1;
  }
  SystemCalls* calls_;
  int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(std::shared_ptr<SystemCalls> calls) : calls_(std::move(calls)) {}

  bool exists(const std::filesystem::path& path) override {
    struct stat info {};
    return calls_->stat(path.c_str(), &info) == 0;
  }

  std::string readFile(const std::filesystem::path& path, std::size_t maxBytes) override {
    // Non-blocking, so opening a named pipe returns at once and the type
    // check below refuses it instead of waiting for a writer.
    const int fd = calls_->open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    // A socket cannot be opened at all (ENXIO): it is no regular file either.
    if (fd < 0 && errno == ENXIO) failBecause("read", path, "not a regular file");
    if (fd < 0) fail("open", path, errno);
    const Descriptor file(*calls_, fd);
    struct stat info {};
    if (calls_->fstat(fd, &info) != 0) fail("stat", path, errno);
    if (!S_ISREG(info.st_mode)) failBecause("read", path, "not a regular file");
    const auto tooLarge = [&] {
      failBecause("read", path,
                  "larger than the limit of " + std::to_string(maxBytes) + " bytes for this file");
    };
    const auto expected = static_cast<std::size_t>(info.st_size);
    if (expected > maxBytes) tooLarge();
    // Read straight into the result, sized from the file's length (a
    // manifest can be 100 MB): one allocation instead of a copy per chunk and
    // a copy per doubling. The length is only a hint; reading goes on to the
    // end whatever it is, up to the limit.
    constexpr std::size_t kChunk = 64 * 1024;
    std::string contents(expected + 1, '\0');
    std::size_t used = 0;
    for (;;) {
      if (used == contents.size()) contents.resize(contents.size() + std::max(used, kChunk));
      const ssize_t got = calls_->read(fd, contents.data() + used, contents.size() - used);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        fail("read", path, errno);
      }
      used += static_cast<std::size_t>(got);
      if (used > maxBytes) tooLarge();
    }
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
    struct stat existing {};
    const bool replacing = calls_->stat(path.c_str(), &existing) == 0;
    // A file nobody may write was made read-only on purpose: say so, and leave it.
    if (replacing && S_ISREG(existing.st_mode) && (existing.st_mode & 0222) == 0) {
      failBecause("write", path, "the file is read-only");
    }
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
    if (replacing && S_ISREG(existing.st_mode)) {
      // The replacement keeps the permissions of the file it replaces (a
      // private 0600 file stays private), and its owner where that is allowed.
      if (calls_->fchmod(fd, existing.st_mode & 07777) != 0) abandon("chmod", errno, true);
      if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
        calls_->fchown(fd, existing.st_uid, existing.st_gid);
      }
    }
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

  void appendFileSynced(const std::filesystem::path& path, std::string_view contents) override {
    struct stat existing {};
    const bool existed = calls_->lstat(path.c_str(), &existing) == 0;
    if (existed && !S_ISREG(existing.st_mode)) failBecause("append", path, "not a regular file");
    const int fd = calls_->open(path.c_str(),
                                O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0) fail("open", path, errno);
    const auto abandon = [&](std::string_view operation, int error) {
      calls_->close(fd);
      fail(operation, path, error);
    };
    std::size_t written = 0;
    while (written < contents.size()) {
      const ssize_t put = calls_->write(fd, contents.data() + written, contents.size() - written);
      if (put < 0) {
        if (errno == EINTR) continue;
        abandon("write", errno);
      }
      written += static_cast<std::size_t>(put);
    }
    if (calls_->fsync(fd) != 0) abandon("fsync", errno);
    if (calls_->close(fd) != 0) fail("close", path, errno);
    if (!existed) syncFolder(parentOf(path));
  }

  bool isWritable(const std::filesystem::path& path) override {
    struct stat info {};
    if (calls_->stat(path.c_str(), &info) == 0) {
      if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) return false;
      if (calls_->access(path.c_str(), W_OK) != 0) return false;
    }
    return calls_->access(parentOf(path).c_str(), W_OK) == 0;
  }

  std::filesystem::path realPath(const std::filesystem::path& path) override {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) fail("resolve", path, errno);
    std::filesystem::path result(resolved);
    std::free(resolved);
    return result;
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
    auto [parent, name, normal] = openParent(path);
    struct stat info {};
    if (calls_->fstatat(parent.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      fail("remove", normal, errno);
    }
    if (S_ISDIR(info.st_mode)) {
      removeFolderAt(parent, name, normal);
    } else if (calls_->unlinkat(parent.get(), name.c_str(), 0) != 0) {
      fail("remove", normal, errno);
    }
    syncFolderAt(parent, normal.parent_path());
  }

  bool removeOwnedEntries(const std::filesystem::path& folder, const std::filesystem::path& marker,
                          const std::vector<std::string>& owned) override {
    auto [parent, name, normal] = openParent(folder);
    Descriptor handle = openFolderAt(parent, name, normal);
    if (!holds(handle, marker)) failBecause("remove", normal, "it holds no " + marker.string());
    const dev_t device = deviceOf(handle, normal);
    // Every owned entry is tried; the first failure is reported once the rest are gone.
    std::optional<FsError> failure;
    for (const auto& entry : owned) {
      try {
        removeOwnedEntry(handle, device, entry, normal / entry);
      } catch (const FsError& error) {
        if (!failure) failure = error;
      }
    }
    syncFolderAt(handle, normal);
    if (failure) throw *failure;
    // Files that are not the vault's keep the folder; a mount point (EBUSY) stays as well.
    if (calls_->unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR) != 0) {
      if (errno == ENOTEMPTY || errno == EEXIST || errno == EBUSY) return false;
      fail("remove", normal, errno);
    }
    syncFolderAt(parent, normal.parent_path());
    return true;
  }

  bool isSymlink(const std::filesystem::path& path) override {
    struct stat info {};
    return calls_->lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }

  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (calls_->rename(from.c_str(), to.c_str()) != 0) fail("rename", from, errno);
    syncFolder(parentOf(to));
    if (parentOf(from) != parentOf(to)) syncFolder(parentOf(from));
  }

 private:
  struct ParentHandle {
    Descriptor folder;
    std::string name;
    std::filesystem::path normal;
  };

  /**
   * The folder holding the last component of `path` (normalised first), open
   * through handles from the root down with no link followed, and that
   * component's name.
   */
  ParentHandle openParent(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    const std::string name = normal.filename().string();
    if (name.empty() || name == "." || name == "..") {
      failBecause("remove", path, "not a removable path");
    }
    Descriptor folder(*calls_, calls_->open(normal.is_absolute() ? "/" : ".",
                                            O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (folder.get() < 0) fail("open folder", normal, errno);
    std::filesystem::path walked = normal.root_path();
    for (const auto& part : normal.parent_path().relative_path()) {
      walked /= part;
      folder = openFolderAt(folder, part.string(), walked);
    }
    return {std::move(folder), name, normal};
  }

  /** `name` in `parent` as a folder handle; a link there is refused (ELOOP), never followed. */
  Descriptor openFolderAt(const Descriptor& parent, const std::string& name,
                          const std::filesystem::path& shown) {
    Descriptor folder(*calls_, calls_->openat(parent.get(), name.c_str(), kFolderFlags, 0));
    if (folder.get() < 0) fail("open folder", shown, errno);
    return folder;
  }

  /** Whether `relative` names a regular file beneath `folder`, following no link. */
  bool holds(const Descriptor& folder, const std::filesystem::path& relative) {
    const std::vector<std::filesystem::path> parts(relative.begin(), relative.end());
    if (parts.empty()) return false;
    std::optional<Descriptor> inner;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      const int from = inner ? inner->get() : folder.get();
      const int fd = calls_->openat(from, parts[i].c_str(), kFolderFlags, 0);
      if (fd < 0) return false;
      inner.emplace(*calls_, fd);
    }
    struct stat info {};
    const int from = inner ? inner->get() : folder.get();
    return calls_->fstatat(from, parts.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode);
  }

  void removeFolderAt(const Descriptor& parent, const std::string& name,
                      const std::filesystem::path& shown) {
    removeFolderAt(parent, name, shown, openFolderAt(parent, name, shown));
  }

  dev_t deviceOf(const Descriptor& folder, const std::filesystem::path& shown) {
    struct stat info {};
    if (calls_->fstat(folder.get(), &info) != 0) fail("stat", shown, errno);
    return info.st_dev;
  }

  /** One entry of the folder open as `folder` (on `device`): a file or link, or a whole folder. */
  void removeOwnedEntry(const Descriptor& folder, dev_t device, const std::string& name,
                        const std::filesystem::path& shown) {
    struct stat info {};
    if (calls_->fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return;
      fail("remove", shown, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
      if (calls_->unlinkat(folder.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
        fail("remove", shown, errno);
      }
      return;
    }
    Descriptor handle = openFolderAt(folder, name, shown);
    if (deviceOf(handle, shown) != device) failBecause("remove", shown, kOtherFileSystem);
    removeFolderAt(folder, name, shown, std::move(handle));
  }

  static constexpr std::string_view kOtherFileSystem =
      "another file system is mounted there; it was left as it is";

  /**
   * Empties the folder open as `handle` (the entry `name` of `parent`) and
   * removes it. Depth-first with an explicit stack, so a deep tree cannot
   * exhaust the call stack; every entry is typed without following links and
   * every folder is entered through O_NOFOLLOW. A folder on another device
   * than `handle`'s (a mount point) is not entered: it and the folders above
   * it stay, and the removal fails naming it once everything else is gone.
   */
  void removeFolderAt(const Descriptor& parent, const std::string& name,
                      const std::filesystem::path& shown, Descriptor handle) {
    struct Level {
      Descriptor folder;
      std::string name;
      std::filesystem::path shown;
      std::vector<DirEntry> entries;
      std::size_t next = 0;
      bool keeps = false;  // something beneath stays, so this folder stays too
    };
    const dev_t device = deviceOf(handle, shown);
    std::optional<std::filesystem::path> mounted;
    std::vector<Level> stack;
    const auto enter = [&](Descriptor folder, const std::string& entryName,
                           const std::filesystem::path& entryShown) {
      std::vector<DirEntry> entries;
      if (calls_->readDirectoryAt(folder.get(), entries) != 0) {
        fail("list directory", entryShown, errno);
      }
      stack.push_back({std::move(folder), entryName, entryShown, std::move(entries)});
    };
    enter(std::move(handle), name, shown);
    while (!stack.empty()) {
      Level& top = stack.back();
      if (top.next == top.entries.size()) {
        const std::string done = top.name;
        const std::filesystem::path doneShown = top.shown;
        const bool keeps = top.keeps;
        stack.pop_back();
        if (keeps) {
          if (!stack.empty()) stack.back().keeps = true;
          continue;
        }
        const int from = stack.empty() ? parent.get() : stack.back().folder.get();
        if (calls_->unlinkat(from, done.c_str(), AT_REMOVEDIR) != 0) {
          fail("remove", doneShown, errno);
        }
        continue;
      }
      const DirEntry& entry = top.entries[top.next++];
      const auto entryShown = top.shown / entry.name;
      if (entry.isDirectory) {
        Descriptor child = openFolderAt(top.folder, entry.name, entryShown);
        if (deviceOf(child, entryShown) != device) {
          if (!mounted) mounted = entryShown;
          top.keeps = true;
          continue;
        }
        enter(std::move(child), entry.name, entryShown);
      } else if (calls_->unlinkat(top.folder.get(), entry.name.c_str(), 0) != 0) {
        fail("remove", entryShown, errno);
      }
    }
    if (mounted) failBecause("remove", *mounted, kOtherFileSystem);
  }

  void syncFolderAt(const Descriptor& folder, const std::filesystem::path& shown) {
    if (calls_->fsync(folder.get()) != 0) fail("fsync folder", shown, errno);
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
