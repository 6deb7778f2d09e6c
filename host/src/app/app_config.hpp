#pragma once
// The configuration record the window is built from: window options, the
// permission set of window `main`, and the embedded asset table. It is built
// on a separate thread with an 8 MiB stack, joined before the window exists.

#include <filesystem>
#include <optional>
#include <string>

#include "assets/asset_table.hpp"
#include "bridge/permissions.hpp"

namespace vantelo::app {

struct WindowConfig {
  std::string label = "main";
  std::string title;
  int width = 680;
  int height = 440;
  int minWidth = 560;
  int minHeight = 380;
  bool resizable = true;
  bool decorated = false;
  bool transparent = true;
  bool centered = true;
  /** Where the window's page lives: the embedded index.html. */
  std::string url;
};

struct AppConfig {
  WindowConfig window;
  bridge::PermissionSet permissions;
  assets::AssetTable assets;
  /** The PATH given on the command line, absolute and normalised. */
  std::optional<std::filesystem::path> launchPath;
};

/**
 * Builds the record on an 8 MiB thread. Ends the process with "unable to
 * create thread with 8MiB stack" when the thread cannot start, or with a
 * message naming the generated configuration when building it fails.
 */
AppConfig buildAppConfig();

}  // namespace vantelo::app
