#include "scope.hpp"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace vantelo::bridge {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refuse(std::string_view reason, std::string_view path) {
  throw ScopeError(std::string(reason) + ": " + std::string(path));
}

void checkShape(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) {
    throw ScopeError("Path contains a NUL character");
  }
  if (path.size() >= PATH_MAX) throw ScopeError("Path is too long");
  for (const auto& part : fs::path(path)) {
    if (part.native().size() > NAME_MAX) refuse("Path has a component that is too long", path);
  }
  if (path.empty() || path.front() != '/') refuse("Path must be absolute", path);
}

// realpath(3) of an existing path; empty when the path does not exist.
fs::path resolveExisting(const fs::path& path, std::string_view original) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (resolved) return fs::path(resolved.get());
  if (errno == ELOOP) refuse("Too many levels of symbolic links", original);
  if (errno == ENAMETOOLONG) throw ScopeError("Path is too long");
  if (errno != ENOENT && errno != ENOTDIR) {
    refuse(std::string("Cannot resolve path (") + std::strerror(errno) + ")", original);
  }
  return {};
}

// `..` and `.` removed by the text alone, without a trailing "/".
fs::path lexicalForm(std::string_view path) {
  fs::path lexical = fs::path(path).lexically_normal();
  if (lexical.native().size() > 1 && lexical.native().back() == '/')
    lexical = lexical.parent_path();
  return lexical;
}

bool isWithin(const fs::path& path, const fs::path& root) {
  const auto& p = path.native();
  const auto& r = root.native();
  if (p.size() < r.size() || p.compare(0, r.size(), r) != 0) return false;
  return p.size() == r.size() || r == "/" || p[r.size()] == '/';
}

}  // namespace

fs::path canonicalPath(std::string_view path) {
  checkShape(path);
  const fs::path lexical = lexicalForm(path);
  // Walk up until an existing prefix is found; the components dropped on the
  // way do not exist, so they can hold no symlink. A component that exists as
  // a link but whose target is missing is refused unless it is the last one:
  // creating through it would land wherever the link points.
  std::vector<fs::path> missing;
  fs::path prefix = lexical;
  for (;;) {
    if (auto resolved = resolveExisting(prefix, path); !resolved.empty()) {
      for (auto it = missing.rbegin(); it != missing.rend(); ++it) resolved /= *it;
      fs::path result = resolved.lexically_normal();
      if (result.native().size() >= PATH_MAX) throw ScopeError("Path is too long");
      return result;
    }
    struct stat info {};
    if (!missing.empty() && lstat(prefix.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      refuse("Path goes through a symbolic link whose target is missing", path);
    }
    if (!prefix.has_relative_path()) refuse("Cannot resolve path", path);
    missing.push_back(prefix.filename());
    prefix = prefix.parent_path();
  }
}

Scope::Scope(const std::vector<fs::path>& roots, const std::vector<fs::path>& protectedFolders) {
  for (const auto& root : roots) addRoot(root.native(), true);
  for (const auto& folder : protectedFolders) {
    checkShape(folder.native());
    protected_.push_back(lexicalForm(folder.native()));
    protected_.push_back(canonicalPath(folder.native()));
  }
}

void Scope::allow(std::string_view path) {
  // A file picked in a save dialog joins the scope, but does not make the
  // folders above it irremovable; a picked folder does.
  struct stat info {};
  const bool folder = ::stat(std::string(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  addRoot(path, folder);
}

void Scope::addRoot(std::string_view path, bool guarded) {
  auto canonical = canonicalPath(path);
  std::unique_lock lock(mutex_);
  if (std::find(roots_.begin(), roots_.end(), canonical) != roots_.end()) return;
  roots_.push_back(canonical);
  if (guarded) {
    protected_.push_back(std::move(canonical));
    protected_.push_back(lexicalForm(path));
  }
}

fs::path Scope::check(std::string_view path) const {
  auto canonical = canonicalPath(path);
  std::shared_lock lock(mutex_);
  for (const auto& root : roots_) {
    if (isWithin(canonical, root)) return canonical;
  }
  refuse("Path is outside the allowed scope", path);
}

fs::path Scope::checkEntry(std::string_view path) const {
  checkShape(path);
  const fs::path lexical = lexicalForm(path);
  if (!lexical.has_relative_path()) return check(path);
  fs::path entry = canonicalPath(lexical.parent_path().native()) / lexical.filename();
  std::shared_lock lock(mutex_);
  for (const auto& root : roots_) {
    if (isWithin(entry, root)) return entry;
  }
  refuse("Path is outside the allowed scope", path);
}

bool Scope::isProtected(const fs::path& entry) const {
  std::shared_lock lock(mutex_);
  return std::any_of(protected_.begin(), protected_.end(),
                     [&entry](const fs::path& folder) { return isWithin(folder, entry); });
}

std::vector<fs::path> Scope::roots() const {
  std::shared_lock lock(mutex_);
  return roots_;
}

}  // namespace vantelo::bridge
