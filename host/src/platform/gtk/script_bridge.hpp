#pragma once
// The page side of the bridge: a script message handler named "vantelo" that
// answers every message through its reply, with `{ok, logs}` or
// `{error, logs}`. Messages from pages of any other origin are refused before
// anything is parsed.

#include <webkit2/webkit2.h>

#include "bridge/dispatcher.hpp"

namespace vantelo::platform {

/** `dispatcher` must outlive the web view. */
void installScriptBridge(WebKitUserContentManager* manager, WebKitWebView* view,
                         bridge::Dispatcher& dispatcher);

}  // namespace vantelo::platform
