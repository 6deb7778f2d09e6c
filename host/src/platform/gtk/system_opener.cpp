/*
 * Hands URIs and folders to the desktop's default handlers through GIO, turns a failed launch or
 * path conversion into a std::runtime_error carrying GLib's message, and reports the WebKitGTK
 * version found at run time.
 */
#include "system_opener.hpp"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <stdexcept>

namespace vantelo::platform {

void openWithSystemHandler(const std::string& uri) {
  GError* error = nullptr;
  // With no launch context GIO picks the default application for the URI's scheme; the GError is
  // cleared before the throw so it is not leaked.
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    const std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("Cannot open " + uri + ": " + message);
  }
}

void revealInFileManager(const std::filesystem::path& path) {
  // A file is replaced by its parent folder, so "/a/b.txt" opens "/a".
  const auto folder = std::filesystem::is_directory(path) ? path : path.parent_path();
  GError* error = nullptr;
  std::unique_ptr<char, decltype(&g_free)> uri(g_filename_to_uri(folder.c_str(), nullptr, &error),
                                               &g_free);
  if (!uri) {
    const std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("Cannot reveal " + path.native() + ": " + message);
  }
  openWithSystemHandler(uri.get());
}

std::string shellVersion() {
  return "WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
         std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

}  // namespace vantelo::platform
