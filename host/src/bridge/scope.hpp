#pragma once
// The file-system scope of the window: a set of root folders, each covering
// itself and everything beneath it. Every path is canonicalised before the
// check (`..` removed lexically, then symlinks of the existing prefix
// resolved), and the caller then works on that canonical path, so neither
// `..` nor a symlink can lead out of a root. The roots, the folders above
// them and any folder named as protected can never be removed or replaced.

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
  /** `protectedFolders` (the home folder) are guarded like roots without being ones. */
  explicit Scope(const std::vector<std::filesystem::path>& roots,
                 const std::vector<std::filesystem::path>& protectedFolders = {});

  /**
   * Adds a root (a directory, recursively, or a single file) for the life of
   * the process. A folder root is protected like the first roots; a file is not.
   */
  void allow(std::string_view path);
  /** The canonical form of `path`; throws ScopeError when it lies outside every root. */
  std::filesystem::path check(std::string_view path) const;
  /**
   * The directory entry `path` names, for removing or renaming it: `..` is
   * removed lexically first, then the folder is canonicalised and the last
   * name kept as written, so a symlink there is the link itself, never what
   * it points to. Throws ScopeError when the entry lies outside every root.
   */
  std::filesystem::path checkEntry(std::string_view path) const;
  /**
   * True for an entry that must never be removed or replaced: a root, a
   * protected folder, or any folder above one (each in its canonical form and
   * as it was spelled, since either may be a link the other goes through).
   */
  bool isProtected(const std::filesystem::path& entry) const;
  std::vector<std::filesystem::path> roots() const;

 private:
  void addRoot(std::string_view path, bool guarded);

  mutable std::shared_mutex mutex_;
  std::vector<std::filesystem::path> roots_;
  std::vector<std::filesystem::path> protected_;
};

}  // namespace vantelo::bridge
