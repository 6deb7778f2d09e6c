#pragma once
// Hands links and files to the desktop: the default browser, mail or phone
// application, and the file manager. Both throw with GLib's message on failure.

#include <filesystem>
#include <string>

namespace vantelo::platform {

void openWithSystemHandler(const std::string& uri);
/** Opens the folder that holds `path` (or `path` itself when it is a folder). */
void revealInFileManager(const std::filesystem::path& path);
/** "WebKitGTK <major>.<minor>.<micro>". */
std::string shellVersion();

}  // namespace vantelo::platform
