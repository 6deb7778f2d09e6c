/*
 * Holds a file tree in memory behind the file system calls the engine makes. files_ maps
 * normalized path keys to contents plus an inode number, and directories_ holds folder keys. The
 * file operations report their name and path to the optional watcher, lock mutex_, and normalize
 * every path with key. Where the real call would fail, they throw fs::FsError with the errno text.
 * A folder must exist before files are written in it, so callers create directories first.
 */
#include "memory_file_system.hpp"

#include <cerrno>
#include <cstring>

namespace vantelo::fuzz {

namespace {

// Different spellings share one key. For example, /vault/./x/../.vantelo/ becomes /vault/.vantelo,
// while the root / keeps its single character.
std::string key(const std::filesystem::path& path) {
  std::string text = path.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// parentKey of /vault/a.json is /vault. For / it is / itself, which is why listDirectory has to
// skip the folder itself.
std::string parentKey(const std::string& path) {
  return key(std::filesystem::path(path).parent_path());
}

// Produces messages such as "open failed for /x: " followed by the strerror text for the errno.
[[noreturn]] void fail(std::string_view operation, const std::string& path, int error) {
  throw fs::FsError(std::string(operation) + " failed for " + path + ": " + std::strerror(error));
}

// Strict descendants only: /vault/a is beneath /vault, but /vaultx and /vault itself are not.
// Under / every longer path that starts with / counts.
bool isBeneath(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.starts_with(folder) &&
         (folder == "/" || path[folder.size()] == '/');
}

}  // namespace

bool MemoryFileSystem::isDirectory(const std::string& path) const {
  return directories_.contains(path);
}

// Looks through both files and folders for any descendant. Callers hold mutex_ when they call it.
bool MemoryFileSystem::isEmptyDirectory(const std::string& path) const {
  const auto beneath = [&](const std::string& other) { return isBeneath(other, path); };
  for (const auto& [name, file] : files_) {
    if (beneath(name)) return false;
  }
  for (const auto& name : directories_) {
    if (beneath(name)) return false;
  }
  return true;
}

// The watcher gets the normalized key, and it is called before the lock is taken.
void MemoryFileSystem::named(std::string_view operation, const std::filesystem::path& path) const {
  if (watcher_) watcher_(operation, key(path));
}

void MemoryFileSystem::watchPaths(Watcher watcher) { watcher_ = std::move(watcher); }

bool MemoryFileSystem::exists(const std::filesystem::path& path) {
  named("exists", path);
  std::lock_guard lock(mutex_);
  return files_.contains(key(path)) || isDirectory(key(path));
}

std::string MemoryFileSystem::readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  named("readFile", path);
  std::lock_guard lock(mutex_);
  const auto found = files_.find(key(path));
  // A missing path fails with EISDIR when a folder has that name, and with ENOENT otherwise.
  if (found == files_.end()) fail("open", key(path), isDirectory(key(path)) ? EISDIR : ENOENT);
  // Contents longer than maxBytes fail with EFBIG instead of being cut short.
  if (found->second.contents.size() > maxBytes) fail("read", key(path), EFBIG);
  return found->second.contents;
}

fs::FileStamp MemoryFileSystem::stamp(const std::filesystem::path& path) {
  named("stamp", path);
  std::lock_guard lock(mutex_);
  const auto found = files_.find(key(path));
  if (found == files_.end()) fail("stat", key(path), ENOENT);
  // Each atomic write takes a fresh inode, so rewriting a file with the same size still gives a
  // different stamp.
  return {found->second.contents.size(), 0, found->second.inode};
}

void MemoryFileSystem::writeFileAtomic(const std::filesystem::path& path,
                                       std::string_view contents) {
  named("writeFileAtomic", path);
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  if (!isDirectory(parentKey(name))) fail("create", name, ENOENT);
  if (isDirectory(name)) fail("rename", name, EISDIR);
  // Replaces the whole file under a new inode number, the way renaming a temporary file over it
  // would.
  files_[name] = {std::string(contents), nextInode_++};
}

void MemoryFileSystem::appendFileSynced(const std::filesystem::path& path,
                                        std::string_view contents) {
  named("appendFileSynced", path);
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  if (!isDirectory(parentKey(name))) fail("open", name, ENOENT);
  if (isDirectory(name)) fail("open", name, EISDIR);
  auto found = files_.find(name);
  // A new file gets a fresh inode. Appending to an existing file keeps its inode and grows its
  // contents.
  if (found == files_.end()) {
    files_[name] = {std::string(contents), nextInode_++};
  } else {
    found->second.contents += contents;
  }
}

bool MemoryFileSystem::isWritable(const std::filesystem::path& path) {
  named("isWritable", path);
  std::lock_guard lock(mutex_);
  // Writable here means only that the parent folder exists.
  return isDirectory(parentKey(key(path)));
}

std::filesystem::path MemoryFileSystem::realPath(const std::filesystem::path& path) {
  named("realPath", path);
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  if (!files_.contains(name) && !isDirectory(name)) fail("resolve", name, ENOENT);
  // With no links, the resolved path is just the normalized key, once it is known to exist.
  return name;
}

void MemoryFileSystem::createDirectories(const std::filesystem::path& path) {
  named("createDirectories", path);
  std::lock_guard lock(mutex_);
  std::filesystem::path prefix;
  // Walks the prefixes: /vault/.vantelo inserts /, then /vault, then /vault/.vantelo. A file in
  // the way fails with ENOTDIR.
  for (const auto& part : path.lexically_normal()) {
    prefix /= part;
    if (files_.contains(key(prefix))) fail("mkdir", key(prefix), ENOTDIR);
    directories_.insert(key(prefix));
  }
}

std::vector<fs::DirEntry> MemoryFileSystem::listDirectory(const std::filesystem::path& path) {
  named("listDirectory", path);
  std::lock_guard lock(mutex_);
  const std::string folder = key(path);
  if (!isDirectory(folder)) fail("list directory", folder, ENOENT);
  std::vector<fs::DirEntry> entries;
  for (const auto& [name, file] : files_) {
    // Keeps only direct children. The name != folder test drops / from its own listing.
    if (parentKey(name) == folder && name != folder) {
      entries.push_back({std::filesystem::path(name).filename(), false, true, false});
    }
  }
  for (const auto& name : directories_) {
    if (parentKey(name) == folder && name != folder) {
      entries.push_back({std::filesystem::path(name).filename(), true, false, false});
    }
  }
  return entries;
}

void MemoryFileSystem::remove(const std::filesystem::path& path) {
  named("remove", path);
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  // A file is removed outright. A folder is removed only when empty, otherwise the call fails with
  // ENOTEMPTY.
  if (files_.erase(name) > 0) return;
  if (!isDirectory(name)) fail("remove", name, ENOENT);
  if (!isEmptyDirectory(name)) fail("remove", name, ENOTEMPTY);
  directories_.erase(name);
}

void MemoryFileSystem::removeAll(const std::filesystem::path& path) {
  named("removeAll", path);
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  if (files_.erase(name) > 0) return;
  if (!isDirectory(name)) fail("remove", name, ENOENT);
  // Drops every descendant file and folder with no emptiness check, then the folder itself.
  std::erase_if(files_, [&](const auto& file) { return isBeneath(file.first, name); });
  std::erase_if(directories_, [&](const auto& other) { return isBeneath(other, name); });
  directories_.erase(name);
}

bool MemoryFileSystem::removeOwnedEntries(const std::filesystem::path& folder,
                                          const std::filesystem::path& marker,
                                          const std::vector<std::string>& owned) {
  named("removeOwnedEntries", folder / marker);
  {
    std::lock_guard lock(mutex_);
    // The marker file must exist, or nothing is removed.
    if (!files_.contains(key(folder / marker))) fail("remove", key(folder), ENOENT);
  }
  // The lock is released here because exists and removeAll take mutex_ themselves. Owned names
  // that are absent are skipped.
  for (const auto& name : owned) {
    if (exists(folder / name)) removeAll(folder / name);
  }
  std::lock_guard lock(mutex_);
  // The folder goes only if nothing unowned is left in it; the return value says whether it went.
  if (!isEmptyDirectory(key(folder))) return false;
  directories_.erase(key(folder));
  return true;
}

// Nothing here is a link.
bool MemoryFileSystem::isSymlink(const std::filesystem::path& path) {
  named("isSymlink", path);
  return false;
}

// As rename(2): a file replaces a file, a folder replaces an empty folder,
// and a folder never moves into itself.
void MemoryFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  named("rename", from);
  named("rename", to);
  std::lock_guard lock(mutex_);
  const std::string source = key(from);
  const std::string target = key(to);
  if (!isDirectory(parentKey(target))) fail("rename", target, ENOENT);
  if (const auto found = files_.find(source); found != files_.end()) {
    if (isDirectory(target)) fail("rename", target, EISDIR);
    // The file moves with its inode, replacing any file at the target.
    File file = std::move(found->second);
    files_.erase(found);
    files_[target] = std::move(file);
    return;
  }
  if (!isDirectory(source)) fail("rename", source, ENOENT);
  if (source == target) return;
  if (files_.contains(target)) fail("rename", target, ENOTDIR);
  // Moving /a into /a/b fails with EINVAL.
  if (isBeneath(target, source)) fail("rename", target, EINVAL);
  // An empty folder at the target is dropped, then added back below as the moved source.
  if (isDirectory(target)) {
    if (!isEmptyDirectory(target)) fail("rename", target, ENOTEMPTY);
    directories_.erase(target);
  }
  // With source /a and target /b, /a/x.json becomes /b/x.json.
  const auto moved = [&](const std::string& path) { return target + path.substr(source.size()); };
  for (auto it = files_.begin(); it != files_.end();) {
    if (!isBeneath(it->first, source)) {
      ++it;
      continue;
    }
    // Extracting the node re-keys it without copying contents. The it++ moves on before the node
    // leaves the map.
    auto node = files_.extract(it++);
    node.key() = moved(node.key());
    files_.insert(std::move(node));
  }
  // Set keys cannot be changed in place, so the folder set is rebuilt with the renamed paths.
  std::set<std::string> folders;
  for (const auto& folder : directories_) {
    folders.insert(folder == source || isBeneath(folder, source) ? moved(folder) : folder);
  }
  directories_ = std::move(folders);
}

// A copy of each file's contents by path, taken under the lock, for checks after the commands run.
std::map<std::string, std::string> MemoryFileSystem::files() const {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::string> contents;
  for (const auto& [name, file] : files_) contents[name] = file.contents;
  return contents;
}

}  // namespace vantelo::fuzz
