/*
 * Installs three web view handlers that share one heap Policy. load-changed records the document
 * the main frame committed. decide-policy lets a navigation action through only when mayNavigate
 * allows it, and ignores new-window actions and all other navigations. External links it ignores
 * are handed to the opener; any other ignored target is logged. The context-menu handler
 * suppresses the engine's menu.
 */
#include "navigation_policy.hpp"

#include <cstdio>

#include "bridge/opener_commands.hpp"
#include "navigation_rules.hpp"

namespace vantelo::platform {

namespace {

using Opener = std::function<void(const std::string&)>;

struct Policy {
  Opener openExternal;
  // The document the main frame shows once its first load committed; empty before.
  std::string current;
};

// Only a commit updates `current`, so a navigation still in flight is judged against the document
// actually shown.
void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const gchar* uri = webkit_web_view_get_uri(view);
  static_cast<Policy*>(data)->current = uri != nullptr ? uri : "";
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  // Other decision types, such as responses, return FALSE and keep WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto& policy = *static_cast<Policy*>(data);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool isReload =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_RELOAD;
  // New-window actions never take this branch, so they are always ignored.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      mayNavigate(uri, policy.current, isReload)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  if (bridge::isExternalLink(uri)) {
    try {
      // Errors from the opener are only logged, so they never propagate out of the signal
      // callback.
      policy.openExternal(uri);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "[window] %s\n", error.what());
    }
  } else {
    std::fprintf(stderr, "[window] Navigation to %s denied\n", uri.c_str());
  }
  return TRUE;
}

// The web engine's own menu (Back, Reload, Inspect Element, ...) never shows:
// Reload would close every open page, and the interface draws its own menus.
gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
  return TRUE;
}

}  // namespace

void installNavigationPolicy(WebKitWebView* view, Opener openExternal) {
  auto* policy = new Policy{std::move(openExternal), {}};
  // load-changed shares the Policy without owning it. The decide-policy connection's destroy
  // notify deletes it.
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), policy);
  g_signal_connect_data(
      view, "decide-policy", G_CALLBACK(onDecidePolicy), policy,
      [](gpointer data, GClosure*) { delete static_cast<Policy*>(data); }, GConnectFlags(0));
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
}

}  // namespace vantelo::platform
