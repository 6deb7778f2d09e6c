#pragma once
// Everything the command handlers share: the scope, the named base
// directories, the identity answered by `app.*`, and the seams to the outside
// world (file system, link opener, dialog answers) that tests replace.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "scope.hpp"
#include "vantelo/fs/file_system.hpp"

namespace vantelo::bridge {

struct Identity {
  std::string name;
  std::string version;
  std::string identifier;
  /** The web-view shell, e.g. "WebKitGTK 2.50.6". */
  std::string shellVersion;
};

/** Named base directories ("appData", "home", "document", ...), resolved once at start. */
using BaseDirectories = std::map<std::string, std::filesystem::path, std::less<>>;

struct HostContext {
  Identity identity;
  BaseDirectories directories;
  std::shared_ptr<Scope> scope;
  std::shared_ptr<fs::FileSystem> fileSystem;
  /** Hands a URI to the system's default handler; throws on failure. */
  std::function<void(const std::string& uri)> openUri;
  /** Shows a file or folder in the system's file manager; throws on failure. */
  std::function<void(const std::filesystem::path& path)> reveal;
  /** The dialog-stub file when the run mode honours one. */
  std::optional<std::filesystem::path> dialogStub;
  /**
   * The PATH named on the command line (absolute, normalised), answered by
   * `app.launchPath`. Naming a path there never widens the scope.
   */
  std::optional<std::filesystem::path> launchPath;

  /** The directory named `name`; throws CommandError for unknown names. */
  const std::filesystem::path& directory(std::string_view name) const;
};

}  // namespace vantelo::bridge
