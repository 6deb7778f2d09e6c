#include "memory_file_system.hpp"

#include <cerrno>
#include <cstring>

namespace vantelo::fuzz {

namespace {

std::string key(const std::filesystem::path& path) {
  std::string text = path.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string parentKey(const std::string& path) {
  return key(std::filesystem::path(path).parent_path());
}

[[noreturn]] void fail(std::string_view operation, const std::string& path, int error) {
  throw fs::FsError(std::string(operation) + " failed for " + path + ": " + std::strerror(error));
}

bool isBeneath(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.starts_with(folder) &&
         (folder == "/" || path[folder.size()] == '/');
}

}  // namespace

bool MemoryFileSystem::isDirectory(const std::string& path) const {
  return directories_.contains(path);
}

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

bool MemoryFileSystem::exists(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  return files_.contains(key(path)) || isDirectory(key(path));
}

std::string MemoryFileSystem::readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::lock_guard lock(mutex_);
  const auto found = files_.find(key(path));
  if (found == files_.end()) fail("open", key(path), isDirectory(key(path)) ? EISDIR : ENOENT);
  if (found->second.contents.size() > maxBytes) fail("read", key(path), EFBIG);
  return found->second.contents;
}

fs::FileStamp MemoryFileSystem::stamp(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  const auto found = files_.find(key(path));
  if (found == files_.end()) fail("stat", key(path), ENOENT);
  return {found->second.contents.size(), 0, found->second.inode};
}

void MemoryFileSystem::writeFileAtomic(const std::filesystem::path& path,
                                       std::string_view contents) {
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  if (!isDirectory(parentKey(name))) fail("create", name, ENOENT);
  if (isDirectory(name)) fail("rename", name, EISDIR);
  files_[name] = {std::string(contents), nextInode_++};
}

bool MemoryFileSystem::isWritable(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  return isDirectory(parentKey(key(path)));
}

std::filesystem::path MemoryFileSystem::realPath(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  if (!files_.contains(name) && !isDirectory(name)) fail("resolve", name, ENOENT);
  return name;
}

void MemoryFileSystem::createDirectories(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  std::filesystem::path prefix;
  for (const auto& part : path.lexically_normal()) {
    prefix /= part;
    if (files_.contains(key(prefix))) fail("mkdir", key(prefix), ENOTDIR);
    directories_.insert(key(prefix));
  }
}

std::vector<fs::DirEntry> MemoryFileSystem::listDirectory(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  const std::string folder = key(path);
  if (!isDirectory(folder)) fail("list directory", folder, ENOENT);
  std::vector<fs::DirEntry> entries;
  for (const auto& [name, file] : files_) {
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
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  if (files_.erase(name) > 0) return;
  if (!isDirectory(name)) fail("remove", name, ENOENT);
  if (!isEmptyDirectory(name)) fail("remove", name, ENOTEMPTY);
  directories_.erase(name);
}

void MemoryFileSystem::removeAll(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  const std::string name = key(path);
  if (files_.erase(name) > 0) return;
  if (!isDirectory(name)) fail("remove", name, ENOENT);
  std::erase_if(files_, [&](const auto& file) { return isBeneath(file.first, name); });
  std::erase_if(directories_, [&](const auto& other) { return isBeneath(other, name); });
  directories_.erase(name);
}

void MemoryFileSystem::removeFolderHolding(const std::filesystem::path& folder,
                                           const std::filesystem::path& marker) {
  {
    std::lock_guard lock(mutex_);
    if (!files_.contains(key(folder / marker))) fail("remove", key(folder), ENOENT);
  }
  removeAll(folder);
}

void MemoryFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::lock_guard lock(mutex_);
  const auto found = files_.find(key(from));
  if (found == files_.end()) fail("rename", key(from), ENOENT);
  if (!isDirectory(parentKey(key(to)))) fail("rename", key(to), ENOENT);
  File file = std::move(found->second);
  files_.erase(found);
  files_[key(to)] = std::move(file);
}

std::map<std::string, std::string> MemoryFileSystem::files() const {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::string> contents;
  for (const auto& [name, file] : files_) contents[name] = file.contents;
  return contents;
}

}  // namespace vantelo::fuzz
