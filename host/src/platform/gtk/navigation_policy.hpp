#pragma once
// Keeps the web view on its own origin: navigation to any other origin is
// denied, new windows are never opened, and web, mail and phone links are
// handed to the system's default handler instead.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace vantelo::platform {

void installNavigationPolicy(WebKitWebView* view,
                             std::function<void(const std::string& uri)> openExternal);

}  // namespace vantelo::platform
