#include "permissions.hpp"

namespace vantelo::bridge {

void PermissionSet::allow(std::string name) { names_.insert(std::move(name)); }

void PermissionSet::allowGroup(std::string group) { groups_.insert(std::move(group)); }

bool PermissionSet::allows(std::string_view command) const {
  if (names_.contains(command)) return true;
  const auto dot = command.find('.');
  return dot != std::string_view::npos && groups_.contains(command.substr(0, dot));
}

const std::vector<std::string>& unsupportedGroups() {
  static const std::vector<std::string> groups{"menu", "tray", "image", "resources"};
  return groups;
}

PermissionSet mainWindowPermissions() {
  PermissionSet set;
  for (const char* name :
       {// file system
        "fs.exists", "fs.mkdir", "fs.readDir", "fs.readFile", "fs.readTextFile",
        "fs.readTextFileLines", "fs.remove", "fs.rename", "fs.writeTextFile",
        // dialogs
        "dialog.ask", "dialog.confirm", "dialog.message", "dialog.open", "dialog.save",
        // link opener
        "opener.openUrl", "opener.revealItemInDir",
        // path
        "path.resolveDirectory", "path.join", "path.normalize", "path.resolve", "path.basename",
        "path.dirname", "path.extname", "path.isAbsolute",
        // window operations
        "window.center", "window.close", "window.maximize", "window.minimize", "window.unmaximize",
        "window.setSize", "window.startDragging", "window.toggleMaximize", "window.confirmClose",
        // window queries
        "window.title", "window.theme", "window.scaleFactor", "window.innerPosition",
        "window.outerPosition", "window.innerSize", "window.outerSize", "window.availableMonitors",
        "window.currentMonitor", "window.primaryMonitor", "window.monitorFromPoint",
        "window.cursorPosition", "window.getAllWindows", "window.isAlwaysOnTop",
        "window.isClosable", "window.isDecorated", "window.isEnabled", "window.isFocused",
        "window.isFullscreen", "window.isMaximizable", "window.isMaximized", "window.isMinimizable",
        "window.isMinimized", "window.isResizable", "window.isVisible",
        // web view
        "webview.getAll", "webview.position", "webview.size", "webview.toggleDevtools",
        // events
        "event.emit", "event.emitTo", "event.listen", "event.unlisten",
        // full-text search of an open vault
        "search.query",
        // the PATH given on the command line
        "app.launchPath",
        // application
        "app.name", "app.version", "app.identifier", "app.bundleType", "app.shellVersion",
        "app.registerListener", "app.removeListener",
        // native commands; `allow_path` stays out: the scope grows only by the
        // folders a person picks in the host's own dialogs, never at the
        // page's word
        "greet"}) {
    set.allow(name);
  }
  for (const auto& group : unsupportedGroups()) set.allowGroup(group);
  return set;
}

}  // namespace vantelo::bridge
