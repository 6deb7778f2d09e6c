#pragma once
// The per-user folders the host knows by name, read from the XDG settings
// through GLib, and the roots of the file-system scope taken from them.

#include <filesystem>
#include <vector>

#include "bridge/host_context.hpp"

namespace vantelo::app {

/**
 * "appData" is $XDG_DATA_HOME (default ~/.local/share) joined with the
 * identifier; "document", "desktop" and "download" are always known.
 */
bridge::BaseDirectories resolveBaseDirectories();

/** Home, documents, desktop, downloads and application data. */
std::vector<std::filesystem::path> scopeRoots(const bridge::BaseDirectories& directories);

}  // namespace vantelo::app
