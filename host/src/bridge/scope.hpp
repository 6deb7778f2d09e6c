#pragma once
// The file-system scope of the window: a set of root folders, each covering
// itself and everything beneath it. Every path is canonicalised before the
// check (symlinks of the existing prefix resolved, the rest normalised), and
// the caller then works on that canonical path, so neither `..` nor a symlink
// can lead out of a root.

#include <filesystem>
#include <shared_mutex>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vantelo::bridge {

class ScopeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/**
 * The absolute, symlink-free form of `path`. Components that do not exist yet
 * are appended lexically. Throws ScopeError for relative, overlong or NUL
 * containing paths, symlink loops and dangling symlinks in a parent position.
 */
std::filesystem::path canonicalPath(std::string_view path);

class Scope {
 public:
  explicit Scope(const std::vector<std::filesystem::path>& roots);

  /** Adds a root (a directory, recursively) for the life of the process. */
  void allow(std::string_view path);
  /** The canonical form of `path`; throws ScopeError when it lies outside every root. */
  std::filesystem::path check(std::string_view path) const;
  /**
   * Like `check`, but a symlink at the end of the path stays the link itself
   * (its folder is canonicalised, its name kept): removing or renaming a link
   * must act on the link, never on what it points to. Paths with `..` keep the
   * fully resolved form, which is what the system would act on.
   */
  std::filesystem::path checkEntry(std::string_view path) const;
  bool isRoot(const std::filesystem::path& canonical) const;
  std::vector<std::filesystem::path> roots() const;

 private:
  mutable std::shared_mutex mutex_;
  std::vector<std::filesystem::path> roots_;
};

}  // namespace vantelo::bridge
