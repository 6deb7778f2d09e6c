/*
 * Lets a WebDriver session drive the main window. Once the context allows automation, each session
 * that starts is given the application's name and version, and when it asks for a web view it gets
 * the window's existing view.
 */
#include "automation.hpp"

namespace vantelo::platform {

namespace {

// Hands out the window's own view each time rather than creating a new one, so every session
// drives the interface itself.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer window) {
  return static_cast<MainWindow*>(window)->view();
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer window) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Vantelo");
  webkit_application_info_set_version(info, 0, 1, 1);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), window);
}

}  // namespace

void enableAutomation(WebKitWebContext* context, MainWindow& window) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), &window);
}

}  // namespace vantelo::platform
