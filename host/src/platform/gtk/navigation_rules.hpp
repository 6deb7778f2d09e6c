#pragma once
// Where the web view's main frame may go. The interface is one document:
// once it has loaded, nothing takes the window away from it (a link or file
// dropped on the window, a script setting `location`), which would close
// every open page without asking. Kept free of GTK so it can be tested alone.

#include <string_view>

#include "page_origin.hpp"

namespace vantelo::platform {

/** `uri` without its fragment. */
inline std::string_view withoutFragment(std::string_view uri) {
  return uri.substr(0, uri.find('#'));
}

/**
 * Whether the main frame may navigate to `target` while it shows `current`
 * (empty until the first document has loaded). `isReload` is a reload of the
 * current document, which only a WebDriver session can ask for once the web
 * view's own menu is gone.
 */
inline bool mayNavigate(std::string_view target, std::string_view current, bool isReload) {
  // about:blank carries no content and cannot reach the bridge (the bridge
  // checks the page's origin); WebDriver sessions may pass through it.
  if (target == "about:blank") return true;
  if (!isOwnPage(target)) return false;
  // Loading the interface where it is not shown yet (at start, or after a
  // WebDriver session's blank page) takes nothing away.
  if (!isOwnPage(current) || isReload) return true;
  // Only a move to another fragment stays in the same document.
  return target.find('#') != std::string_view::npos &&
         withoutFragment(target) == withoutFragment(current);
}

}  // namespace vantelo::platform
