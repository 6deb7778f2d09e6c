/*
 * Maps the bridge's directory names to folders found through GLib's user-directory lookups and
 * picks the scope roots among them. The application folders are the data, config and cache
 * directories joined with the product identifier, with appData and appLocalData both under the
 * data directory. Document, desktop and download are always filled in, while the other special
 * folders appear only when GLib knows them, so scopeRoots skips any name missing from the map.
 */
#include "host_directories.hpp"

#include <glib.h>

#include "identity.hpp"

namespace vantelo::app {

namespace {

void addSpecial(bridge::BaseDirectories& directories, const char* name, GUserDirectory which) {
  if (const char* path = g_get_user_special_dir(which)) directories.emplace(name, path);
}

// Without user-dirs settings GLib knows at most the desktop. These three are
// scope roots, and so protected from removal: they fall back to the names
// every file manager uses, whether or not the folders exist yet.
void addSpecialOrUsual(bridge::BaseDirectories& directories, const char* name, GUserDirectory which,
                       const char* usualName) {
  const char* path = g_get_user_special_dir(which);
  // With no Documents setting and home /home/u, "document" becomes /home/u/Documents.
  directories.emplace(name, path != nullptr ? std::filesystem::path(path)
                                            : std::filesystem::path(g_get_home_dir()) / usualName);
}

}  // namespace

bridge::BaseDirectories resolveBaseDirectories() {
  const std::filesystem::path data = g_get_user_data_dir();
  const std::filesystem::path config = g_get_user_config_dir();
  const std::filesystem::path cache = g_get_user_cache_dir();
  const std::string identifier(kIdentifier);
  bridge::BaseDirectories directories{
      {"appData", data / identifier},
      {"appLocalData", data / identifier},
      {"appConfig", config / identifier},
      {"appCache", cache / identifier},
      {"data", data},
      {"localData", data},
      {"config", config},
      {"cache", cache},
      {"home", g_get_home_dir()},
      {"temp", g_get_tmp_dir()},
  };
  addSpecialOrUsual(directories, "document", G_USER_DIRECTORY_DOCUMENTS, "Documents");
  addSpecialOrUsual(directories, "desktop", G_USER_DIRECTORY_DESKTOP, "Desktop");
  addSpecialOrUsual(directories, "download", G_USER_DIRECTORY_DOWNLOAD, "Downloads");
  addSpecial(directories, "picture", G_USER_DIRECTORY_PICTURES);
  addSpecial(directories, "audio", G_USER_DIRECTORY_MUSIC);
  addSpecial(directories, "video", G_USER_DIRECTORY_VIDEOS);
  addSpecial(directories, "public", G_USER_DIRECTORY_PUBLIC_SHARE);
  addSpecial(directories, "template", G_USER_DIRECTORY_TEMPLATES);
  return directories;
}

std::vector<std::filesystem::path> scopeRoots(const bridge::BaseDirectories& directories) {
  std::vector<std::filesystem::path> roots;
  // A map from resolveBaseDirectories has all five names, so five roots come back in this order;
  // another map may yield fewer.
  for (const char* name : {"home", "document", "desktop", "download", "appData"}) {
    if (const auto found = directories.find(name); found != directories.end()) {
      roots.push_back(found->second);
    }
  }
  return roots;
}

}  // namespace vantelo::app
