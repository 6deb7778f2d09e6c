#pragma once
// Scripts the host injects into every page before the interface runs: the
// link interceptor (external links go to the system handler) and the drag
// regions of the frameless window. With VANTELO_TRACE_STARTUP set, a third
// script reports when the page's first script ran and when the interface
// mounted, for the start-up benchmark.

#include <webkit2/webkit2.h>

namespace vantelo::platform {

void addUserScripts(WebKitUserContentManager* manager);

/** Prints "[startup] <mark> <unix-ms>" to stderr for each mark the page reports. */
void addStartupTrace(WebKitUserContentManager* manager);

}  // namespace vantelo::platform
