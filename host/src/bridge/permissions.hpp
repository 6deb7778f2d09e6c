#pragma once
// Which commands a window may invoke. Anything outside the set is refused
// before a handler runs, with an error that names the command.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantelo::bridge {

class PermissionSet {
 public:
  void allow(std::string name);
  /** Every command of `group` (e.g. "menu") is allowed, to be answered by its handler. */
  void allowGroup(std::string group);
  bool allows(std::string_view command) const;

 private:
  std::set<std::string, std::less<>> names_;
  std::set<std::string, std::less<>> groups_;
};

/** The set of the window labelled `main`, without the engine's commands. */
PermissionSet mainWindowPermissions();

/** Groups the host answers with a "not supported" error (menus, tray icons, images, resources). */
const std::vector<std::string>& unsupportedGroups();

}  // namespace vantelo::bridge
