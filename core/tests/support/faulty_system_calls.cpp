/*
 * Wraps each real system call with injected failures and with bookkeeping that lets a simulated
 * crash roll the disk back to what was made durable. Open with write or create flags, write,
 * fsync, mkdir, rename, remove and unlinkat pass through step(), which counts them and, once the
 * crash budget is spent, marks the process dead so that these calls and the reading calls fail
 * with EIO. Writes record a file's size before its first unsynced write in unsyncedData_. Creates,
 * renames and removes push Undo records, tagged with their folder, onto journal_. An fsync of a
 * file or folder forgets the matching records, and restartAfterCrash() reverses whatever remains.
 * One mutex guards all of this state.
 */
#include "support/faulty_system_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "support/temp_folder.hpp"

namespace vantelo::fs::testing {

namespace {

// Turns "a/./b/" and "a/b" into the same key "a/b" for the maps; the root "/" keeps its slash
// because of the size check.
std::string normal(const std::filesystem::path& path) {
  std::string text = path.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// A bare file name has an empty parent, so its folder is "."; this must equal the path under which
// that folder is later opened for its fsync to clear the entry.
std::string folderOf(const std::string& path) {
  const auto parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : normal(parent);
}

// Sets errno and returns -1, the POSIX failure convention that callers of SystemCalls test for.
int failWith(int error) {
  errno = error;
  return -1;
}

}  // namespace

// A temporary file is first mapped to the file it stands for. The '/' check after the prefix stops
// scope "/v" from matching "/vault" while still matching "/v/x.json".
bool affects(const std::filesystem::path& only, const std::filesystem::path& path) {
  if (only.empty()) return true;
  const std::string scope = normal(only);
  const std::string target = normal(temporaryFileTarget(path).value_or(path));
  return target == scope || (target.starts_with(scope) && target[scope.size()] == '/');
}

void FaultySystemCalls::setFaults(const Faults& faults) {
  std::lock_guard lock(mutex_);
  faults_ = faults;
}

FaultySystemCalls::Faults FaultySystemCalls::faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

std::size_t FaultySystemCalls::stepsTaken() const {
  std::lock_guard lock(mutex_);
  return steps_;
}

std::size_t FaultySystemCalls::renamesOnto(const std::filesystem::path& path) const {
  std::lock_guard lock(mutex_);
  const auto found = renamesOnto_.find(normal(path));
  return found == renamesOnto_.end() ? 0 : found->second;
}

// unsyncedData_ is keyed by the path a file has now, because renames move the key. So truncation
// runs before the journal is undone, while the files still sit at those paths. A file already gone
// (ENOENT) is skipped, and any other truncate failure throws.
void FaultySystemCalls::restartAfterCrash() {
  std::lock_guard lock(mutex_);
  // File data first (at the paths the files have now), then the folder
  // entries, newest change first.
  for (const auto& [path, syncedSize] : unsyncedData_) {
    if (::truncate(path.c_str(), static_cast<off_t>(syncedSize)) != 0 && errno != ENOENT) {
      throw FsError("cannot drop unsynced data of " + path);
    }
  }
  // Newest first: for a temporary file created and then renamed onto a target, the rename is
  // undone first (target back to temporary, old target rewritten), and then the Created record
  // removes the temporary file.
  for (auto undo = journal_.rbegin(); undo != journal_.rend(); ++undo) {
    switch (undo->kind) {
      case Undo::Kind::Created:
        ::remove(undo->path.c_str());
        break;
      case Undo::Kind::Renamed:
        ::rename(undo->path.c_str(), undo->renamedFrom.c_str());
        if (undo->previousContents)
          vantelo::testing::writeFile(undo->path, *undo->previousContents);
        break;
      case Undo::Kind::Removed:
        // With no saved contents, the removed path is recreated as an empty folder.
        if (undo->previousContents) {
          vantelo::testing::writeFile(undo->path, *undo->previousContents);
        } else {
          ::mkdir(undo->path.c_str(), 0777);
        }
        break;
    }
  }
  // Closes with ::close directly; calling the close() override here would try to take the
  // non-recursive mutex_ that is already held.
  for (const auto& [fd, file] : openFiles_) ::close(fd);
  openFiles_.clear();
  unsyncedData_.clear();
  journal_.clear();
  crashed_ = false;
  // Clears the crash budget as well, so calls keep succeeding until crashAfter() sets a new one.
  faults_.stepsBeforeCrash.reset();
}

// Caller holds mutex_. A budget of n lets n changing calls through: with 2 it goes 2→1, 1→0, and
// the third call sees 0, sets crashed_ and fails. steps_ counts only the calls that went through.
bool FaultySystemCalls::step() {
  if (crashed_) return false;
  if (faults_.stepsBeforeCrash) {
    if (*faults_.stepsBeforeCrash == 0) {
      crashed_ = true;
      return false;
    }
    --*faults_.stepsBeforeCrash;
  }
  ++steps_;
  return true;
}

bool FaultySystemCalls::denied(const std::string& path) const {
  return faults_.accessDenied && affects(faults_.accessDeniedOnly, path);
}

// Uses ::lstat directly, bypassing the faults, and does not follow symlinks. Only regular files
// get their bytes saved, and a nullopt later makes restartAfterCrash() recreate a folder.
std::optional<std::string> FaultySystemCalls::contentsOf(const std::string& path) const {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return vantelo::testing::readFile(path);
}

// The access check comes before the crash check, so a denied path reports EACCES even after a
// crash. Read-only opens are not counted as steps.
int FaultySystemCalls::open(const char* path, int flags, mode_t mode) {
  std::lock_guard lock(mutex_);
  if (denied(path)) return failWith(EACCES);
  const bool changing = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
  if (changing ? !step() : crashed_) return failWith(EIO);
  struct stat info {};
  // Checked before opening, so O_CREAT on a file that already exists is not journalled as created.
  const bool existed = ::lstat(path, &info) == 0;
  const int fd = SystemCalls::open(path, flags, mode);
  if (fd < 0) return fd;
  if ((flags & O_CREAT) != 0 && !existed) {
    // Tagged with the parent folder, so only an fsync of that folder makes the new entry durable.
    journal_.push_back({Undo::Kind::Created, folderOf(path), normal(path), {}, {}});
  }
  // bytesWritten starts at zero for each descriptor, so failWritesAfter counts bytes written
  // through this open, not the file's size.
  openFiles_[fd] = {normal(path), (flags & O_DIRECTORY) != 0, 0};
  return fd;
}

ssize_t FaultySystemCalls::read(int fd, void* buffer, std::size_t size) {
  std::lock_guard lock(mutex_);
  if (crashed_) return failWith(EIO);
  return SystemCalls::read(fd, buffer, size);
}

ssize_t FaultySystemCalls::write(int fd, const void* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  if (!step()) return failWith(EIO);
  OpenFile& file = openFiles_.at(fd);

  std::size_t allowed = size;
  int errorWhenNone = 0;
  // Example: limit 10, 8 bytes already written, size 5 gives allowed = min(5, 10 − 8) = 2, a short
  // write; the next write gets 0 and fails with EIO.
  if (faults_.writeFailsAfter && affects(faults_.writeFailsOnly, file.path)) {
    allowed = std::min(
        allowed, *faults_.writeFailsAfter - std::min(*faults_.writeFailsAfter, file.bytesWritten));
    errorWhenNone = EIO;
  }
  // The disk limit can cut allowed further, and its ENOSPC then replaces EIO as the error.
  if (faults_.diskBytesLeft && *faults_.diskBytesLeft < allowed) {
    allowed = *faults_.diskBytesLeft;
    errorWhenNone = ENOSPC;
  }
  // A zero-byte write passes even under a fault.
  if (allowed == 0 && size > 0) return failWith(errorWhenNone);

  // Only the first write since the last fsync records the size, so restart truncates back to the
  // size at that fsync, or at the first write if there has been no fsync.
  if (!unsyncedData_.contains(file.path)) {
    struct stat info {};
    ::fstat(fd, &info);
    unsyncedData_[file.path] = static_cast<std::size_t>(info.st_size);
  }
  const ssize_t put = SystemCalls::write(fd, data, allowed);
  // Only bytes the real write accepted count against both limits.
  if (put > 0) {
    file.bytesWritten += static_cast<std::size_t>(put);
    if (faults_.diskBytesLeft) *faults_.diskBytesLeft -= static_cast<std::size_t>(put);
  }
  return put;
}

int FaultySystemCalls::fsync(int fd) {
  std::lock_guard lock(mutex_);
  if (!step()) return failWith(EIO);
  // Records are forgotten only after the real fsync succeeds.
  const int result = SystemCalls::fsync(fd);
  if (result != 0) return result;
  const OpenFile& file = openFiles_.at(fd);
  if (file.directory) {
    // A folder's fsync makes durable every create, rename onto and remove inside it.
    std::erase_if(journal_, [&](const Undo& undo) { return undo.folder == file.path; });
  } else {
    unsyncedData_.erase(file.path);
  }
  return 0;
}

// Even after a crash the real descriptor is closed, and the call reports success.
int FaultySystemCalls::close(int fd) {
  std::lock_guard lock(mutex_);
  // A dead process's descriptors are gone too; the real close keeps the test from leaking.
  openFiles_.erase(fd);
  const int result = SystemCalls::close(fd);
  return crashed_ ? 0 : result;
}

int FaultySystemCalls::stat(const char* path, struct stat* out) {
  std::lock_guard lock(mutex_);
  if (denied(path)) return failWith(EACCES);
  if (crashed_) return failWith(EIO);
  return SystemCalls::stat(path, out);
}

int FaultySystemCalls::lstat(const char* path, struct stat* out) {
  std::lock_guard lock(mutex_);
  if (denied(path)) return failWith(EACCES);
  if (crashed_) return failWith(EIO);
  return SystemCalls::lstat(path, out);
}

int FaultySystemCalls::mkdir(const char* path, mode_t mode) {
  std::lock_guard lock(mutex_);
  if (denied(path)) return failWith(EACCES);
  if (!step()) return failWith(EIO);
  // Folders count as durable once made: the engine never depends on one
  // surviving a crash without the file written into it.
  return SystemCalls::mkdir(path, mode);
}

int FaultySystemCalls::rename(const char* from, const char* to) {
  std::lock_guard lock(mutex_);
  if (denied(from) || denied(to)) return failWith(EACCES);
  // The renameFails check comes after step(), so a rename that fails on purpose still uses a step.
  if (!step()) return failWith(EIO);
  if (faults_.renameFails && affects(faults_.renameFailsOnly, to)) return failWith(EIO);
  // The destination's contents are captured before it is overwritten, so restart can recreate it.
  auto previous = contentsOf(to);
  const int result = SystemCalls::rename(from, to);
  if (result != 0) return result;
  journal_.push_back(
      {Undo::Kind::Renamed, folderOf(to), normal(to), normal(from), std::move(previous)});
  // The unsynced data now lives at the new path, so its record follows it there.
  if (const auto node = unsyncedData_.extract(normal(from))) {
    unsyncedData_[normal(to)] = node.mapped();
  }
  ++renamesOnto_[normal(to)];
  return 0;
}

int FaultySystemCalls::remove(const char* path) {
  std::lock_guard lock(mutex_);
  if (denied(path)) return failWith(EACCES);
  if (!step()) return failWith(EIO);
  auto previous = contentsOf(path);
  const int result = SystemCalls::remove(path);
  if (result != 0) return result;
  journal_.push_back({Undo::Kind::Removed, folderOf(path), normal(path), {}, std::move(previous)});
  // A removed file has nothing left to truncate.
  unsyncedData_.erase(normal(path));
  return 0;
}

int FaultySystemCalls::readDirectory(const char* path, std::vector<DirEntry>& out) {
  std::lock_guard lock(mutex_);
  if (denied(path)) return failWith(EACCES);
  if (crashed_) return failWith(EIO);
  return SystemCalls::readDirectory(path, out);
}

int FaultySystemCalls::access(const char* path, int mode) {
  std::lock_guard lock(mutex_);
  if (denied(path)) return failWith(EACCES);
  if (crashed_) return failWith(EIO);
  return SystemCalls::access(path, mode);
}

// A folder opened through this layer is found in openFiles_; any other descriptor is resolved
// through Linux's /proc/self/fd link.
std::string FaultySystemCalls::pathAt(int dirFd, const char* name) const {
  const auto known = openFiles_.find(dirFd);
  const std::string folder =
      known != openFiles_.end()
          ? known->second.path
          : std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(dirFd)).string();
  return normal(std::filesystem::path(folder) / name);
}

int FaultySystemCalls::openat(int dirFd, const char* name, int flags, mode_t mode) {
  std::lock_guard lock(mutex_);
  const std::string path = pathAt(dirFd, name);
  if (denied(path)) return failWith(EACCES);
  if (crashed_) return failWith(EIO);
  const int fd = SystemCalls::openat(dirFd, name, flags, mode);
  // Registers the descriptor so that later writes, fsyncs and nested pathAt calls know its path.
  if (fd >= 0) openFiles_[fd] = {path, (flags & O_DIRECTORY) != 0, 0};
  return fd;
}

int FaultySystemCalls::unlinkat(int dirFd, const char* name, int flags) {
  std::lock_guard lock(mutex_);
  const std::string path = pathAt(dirFd, name);
  if (denied(path)) return failWith(EACCES);
  if (!step()) return failWith(EIO);
  auto previous = contentsOf(path);
  const int result = SystemCalls::unlinkat(dirFd, name, flags);
  if (result != 0) return result;
  // Same record as remove(), with the path resolved through the folder descriptor.
  journal_.push_back({Undo::Kind::Removed, folderOf(path), path, {}, std::move(previous)});
  unsyncedData_.erase(path);
  return 0;
}

}  // namespace vantelo::fs::testing
