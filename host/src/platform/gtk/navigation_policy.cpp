#include "navigation_policy.hpp"

#include <cstdio>

#include "bridge/opener_commands.hpp"
#include "page_origin.hpp"

namespace vantelo::platform {

namespace {

using Opener = std::function<void(const std::string&)>;

// about:blank carries no content and cannot reach the bridge (the bridge
// checks the page's origin); WebDriver sessions may pass through it.
bool mayNavigate(std::string_view uri) { return isOwnPage(uri) || uri == "about:blank"; }

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && mayNavigate(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  if (bridge::isExternalLink(uri)) {
    try {
      (*static_cast<Opener*>(data))(uri);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "[window] %s\n", error.what());
    }
  } else {
    std::fprintf(stderr, "[window] Navigation to %s denied\n", uri.c_str());
  }
  return TRUE;
}

}  // namespace

void installNavigationPolicy(WebKitWebView* view, Opener openExternal) {
  g_signal_connect_data(
      view, "decide-policy", G_CALLBACK(onDecidePolicy), new Opener(std::move(openExternal)),
      [](gpointer data, GClosure*) { delete static_cast<Opener*>(data); }, GConnectFlags(0));
}

}  // namespace vantelo::platform
