#pragma once
// Keeps the web view on its own document: navigation to any other origin, or
// away from the loaded interface (a dropped link or file), is denied, new
// windows are never opened, and web, mail and phone links are handed to the
// system's default handler instead. The web engine's own context menu is off.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace vantelo::platform {

void installNavigationPolicy(WebKitWebView* view,
                             std::function<void(const std::string& uri)> openExternal);

}  // namespace vantelo::platform
