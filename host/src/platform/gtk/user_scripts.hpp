#pragma once
// Scripts the host injects into every page before the interface runs: the
// link interceptor (external links go to the system handler) and the drag
// regions of the frameless window; and the style sheet that narrows the
// interface's font stacks to this machine's fonts. With VANTELO_TRACE_STARTUP set, a third
// script reports when the page's first script ran, when the interface mounted
// and when the first frame with its content was drawn, and the window reports
// when it was mapped, for the start-up benchmark.

#include <webkit2/webkit2.h>

#include "assets/asset_table.hpp"

namespace vantelo::platform {

void addUserScripts(WebKitUserContentManager* manager);

/** The interface's font stacks as this machine can draw them (platform/fonts). */
void addNarrowedFontStacks(WebKitUserContentManager* manager, const assets::AssetTable& assets);

/** Prints "[startup] <mark> <unix-ms>" to stderr for each mark the page reports. */
void addStartupTrace(WebKitUserContentManager* manager);

/** Prints "[startup] window-mapped <unix-ms>" to stderr when `window` is first mapped. */
void traceWindowMap(GtkWidget* window);

}  // namespace vantelo::platform
