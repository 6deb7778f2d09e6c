/*
 * Builds what the host injects into the page: two scripts that post to the "vantelo" message
 * handler (external-link interception and drag regions), an optional start-up trace script that
 * posts to its own "vanteloTrace" handler, and an author-level style sheet with the narrowed font
 * stacks. Every script is injected into the top frame only, at document start, so its listeners
 * exist before the interface's own scripts run. Marks from the page and from the window's first
 * map are printed with the same wall clock, so they can be set side by side.
 */
#include "user_scripts.hpp"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/fonts/font_stacks.hpp"

namespace vantelo::platform {

namespace {

// A click opens the system handler only when nothing handled it yet, with the
// primary button, without Meta or Alt, on an anchor with an href, and when the
// link asks for a new window (target "_blank", Ctrl or Shift). Other links,
// such as file: links, are left to the web view.
constexpr const char* kLinkInterceptor = R"JS(
(() => {
  const external = ["http:", "https:", "mailto:", "tel:"];
  document.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event
      .composedPath()
      .find((node) => node instanceof HTMLAnchorElement && node.hasAttribute("href"));
    if (!anchor) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href, window.location.href);
    } catch {
      return;
    }
    if (!external.includes(url.protocol)) return;
    event.preventDefault();
    window.webkit.messageHandlers.vantelo
      .postMessage({ window: "main", cmd: "opener.openUrl", args: { url: url.href } })
      .catch(() => {});
  });
})();
)JS";

// Pressing on an element marked as a drag region moves the window; a double
// click toggles maximize. Controls inside a drag region keep their clicks.
constexpr const char* kDragRegions = R"JS(
(() => {
  const controls = "button, a, input, textarea, select, [contenteditable]:not([contenteditable='false'])";
  const send = (cmd) =>
    window.webkit.messageHandlers.vantelo
      .postMessage({ window: "main", cmd, args: {} })
      .catch(() => {});
  document.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || !(event.target instanceof Element)) return;
    const region = event.target.closest("[data-vantelo-drag-region]");
    if (!region) return;
    const control = event.target.closest(controls);
    if (control && region.contains(control)) return;
    event.preventDefault();
    send(event.detail === 2 ? "window.toggleMaximize" : "window.startDragging");
  });
})();
)JS";

// Marks "first-script" at once, then watches the whole document until #root has a child element;
// the observer disconnects only when mounted() returns true, so "mounted" and "first-frame" are
// each posted once.
constexpr const char* kStartupTrace = R"JS(
(() => {
  const mark = (name) => window.webkit.messageHandlers.vanteloTrace.postMessage(name);
  mark("first-script");
  const mounted = () => {
    const root = document.getElementById("root");
    if (!root || root.childElementCount === 0) return false;
    mark("mounted");
    // An animation frame runs before its frame's paint; the task after it, after.
    requestAnimationFrame(() => setTimeout(() => mark("first-frame"), 0));
    return true;
  };
  const observer = new MutationObserver(() => mounted() && observer.disconnect());
  observer.observe(document, { childList: true, subtree: true });
})();
)JS";

// Top frame only, at document start, with no allow or block lists; the manager holds its own
// reference, so the local one is released right away.
void addScript(WebKitUserContentManager* manager, const char* source) {
  WebKitUserScript* script =
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

// Wall-clock milliseconds since the Unix epoch rather than a monotonic clock, so a mark can be
// compared with timestamps taken outside this process.
void printMark(const char* mark) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  std::fprintf(stderr, "[startup] %s %lld\n", mark, static_cast<long long>(now));
}

// jsc_value_to_string turns whatever the page posted into text, and the g_free deleter releases
// that copy after printing.
void onTraceMark(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  std::unique_ptr<char, decltype(&g_free)> mark(
      jsc_value_to_string(webkit_javascript_result_get_js_value(result)), &g_free);
  printMark(mark.get());
}

// Disconnects itself on the first map-event so the mark prints once; returning FALSE lets other
// map-event handlers run as well.
gboolean onFirstMap(GtkWidget* window, GdkEvent*, gpointer) {
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onFirstMap), nullptr);
  printMark("window-mapped");
  return FALSE;
}

}  // namespace

void addUserScripts(WebKitUserContentManager* manager) {
  addScript(manager, kLinkInterceptor);
  addScript(manager, kDragRegions);
}

void addNarrowedFontStacks(WebKitUserContentManager* manager, const assets::AssetTable& assets) {
  constexpr std::string_view kFontStacks = "/font-stacks.json";
  const auto stacks = assets.serve(kFontStacks);
  // Gives up when nothing is served or the table answered with another path, such as index.html in
  // place of a missing file, so the index is never read as font stacks.
  if (!stacks || stacks->path != kFontStacks) return;
  const std::string sheet = narrowedFontStacks(stacks->body, webViewDrawsFamily);
  // An empty result adds no style sheet.
  if (sheet.empty()) return;
  WebKitUserStyleSheet* style =
      webkit_user_style_sheet_new(sheet.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_STYLE_LEVEL_AUTHOR, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(manager, style);
  webkit_user_style_sheet_unref(style);
}

// The signal is connected before the handler is registered, the same order installScriptBridge
// keeps, and the script is added last.
void addStartupTrace(WebKitUserContentManager* manager) {
  g_signal_connect(manager, "script-message-received::vanteloTrace", G_CALLBACK(onTraceMark),
                   nullptr);
  webkit_user_content_manager_register_script_message_handler(manager, "vanteloTrace");
  addScript(manager, kStartupTrace);
}

// Connected with no data; onFirstMap removes this handler after its first run.
void traceWindowMap(GtkWidget* window) {
  g_signal_connect(window, "map-event", G_CALLBACK(onFirstMap), nullptr);
}

}  // namespace vantelo::platform
