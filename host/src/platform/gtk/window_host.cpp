// Puts the window mode together: web context with the asset scheme, the
// page's scripts and bridge, the navigation policy, the window-bound
// commands, and the GTK main loop.

#include <glib-unix.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <stdexcept>

#include "asset_scheme.hpp"
#include "automation.hpp"
#include "gtk_dialogs.hpp"
#include "main_loop.hpp"
#include "main_window.hpp"
#include "navigation_policy.hpp"
#include "script_bridge.hpp"
#include "user_scripts.hpp"
#include "vantelo/json/json.hpp"
#include "window_commands.hpp"

namespace vantelo::platform {

namespace {

// The web inspector belongs to the interface's developer mode: read from its
// settings file at start, off when the file is missing or says nothing.
bool developerModeOn(const bridge::HostContext& context) {
  try {
    const auto settings = json::parse(
        context.fileSystem->readFile(context.directory("appData") / "settings.json", 1 << 20));
    const auto* advanced = settings.as_object().if_contains("advanced");
    const auto* mode = advanced && advanced->is_object()
                           ? advanced->get_object().if_contains("developerMode")
                           : nullptr;
    return mode != nullptr && mode->is_bool() && mode->get_bool();
  } catch (const std::exception&) {
    return false;
  }
}

WebKitWebView* createWebView(WebKitWebContext* context, WebKitUserContentManager* manager,
                             bool automation, bool developerMode) {
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", manager,
                                            "is-controlled-by-automation", automation, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, developerMode);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Software drawing without the accelerated compositor. With software GL
  // (llvmpipe: machines without a GPU driver, virtual machines, every test
  // run) the compositor costs the web process about 0.7 s of CPU before the
  // first screen settles and a third of its memory; pages of text and forms
  // gain little from it on a real GPU. The frameless window stays
  // transparent, with its rounded corners.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return view;
}

// Events the page listens for arrive as the DOM event "vantelo:event" with
// `detail = {event, payload}`.
void deliverEventsTo(MainWindow& window, bridge::EventHub& events) {
  events.setDeliver([&window](const std::string& event, const boost::json::value& payload) {
    const auto detail =
        json::stringify(boost::json::object{{"event", event}, {"payload", payload}}, 0);
    runOnMainLoop([&window, detail] {
      window.runInPage("window.dispatchEvent(new CustomEvent('vantelo:event', {detail: " + detail +
                       "}));");
    });
  });
}

// A close signal starts the same handshake as the window's close button, so
// the page saves its pending edits before the engine is flushed.
guint watchCloseSignals(const WindowSetup& setup, MainWindow& window) {
  if (setup.closeSignals < 0) return 0;
  struct Watch {
    const WindowSetup* setup;
    MainWindow* window;
  };
  return g_unix_fd_add_full(
      G_PRIORITY_DEFAULT, setup.closeSignals, G_IO_IN,
      [](gint, GIOCondition, gpointer data) -> gboolean {
        const auto* watch = static_cast<Watch*>(data);
        watch->setup->acknowledgeCloseSignal();
        watch->window->requestClose();
        return G_SOURCE_CONTINUE;
      },
      new Watch{&setup, &window}, [](gpointer data) { delete static_cast<Watch*>(data); });
}

// The window runMainWindow shows; touched on the main loop only.
MainWindow* shownWindow = nullptr;

}  // namespace

void presentMainWindow() {
  runOnMainLoop([] {
    if (shownWindow != nullptr) gtk_window_present(shownWindow->window());
  });
}

int runMainWindow(const WindowSetup& setup, bridge::Dispatcher& dispatcher,
                  const std::shared_ptr<bridge::HostContext>& context, bridge::EventHub& events) {
  g_set_prgname("vantelo");
  g_set_application_name(setup.window.title.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    throw std::runtime_error("cannot open the display (start it under Xvfb: scripts/xvfb-run.sh)");
  }

  WebKitWebContext* webContext = webkit_web_context_new();
  // Every resource comes from the embedded table: nothing worth a web cache.
  webkit_web_context_set_cache_model(webContext, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  registerAssetScheme(webContext, setup.assets);
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  addUserScripts(manager);
  addNarrowedFontStacks(manager, setup.assets);
  const bool traceStartup = std::getenv("VANTELO_TRACE_STARTUP") != nullptr;
  if (traceStartup) addStartupTrace(manager);
  WebKitWebView* view =
      createWebView(webContext, manager, setup.automation, developerModeOn(*context));

  MainWindow window(setup.window, view);
  installScriptBridge(manager, view, dispatcher);
  installNavigationPolicy(view, context->openUri);
  registerWindowCommands(dispatcher, window);
  registerDialogCommands(dispatcher, window, context);
  deliverEventsTo(window, events);
  // window.close() from the page, or the WebDriver session ending: same handshake.
  g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                     static_cast<MainWindow*>(self)->requestClose();
                   }),
                   &window);
  if (setup.automation) enableAutomation(webContext, window);
  const guint signalWatch = watchCloseSignals(setup, window);

  if (traceStartup) traceWindowMap(GTK_WIDGET(window.window()));
  webkit_web_view_load_uri(view, setup.window.url.c_str());
  gtk_widget_show_all(GTK_WIDGET(window.window()));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  shownWindow = &window;
  gtk_main();
  shownWindow = nullptr;

  if (signalWatch != 0) g_source_remove(signalWatch);
  events.setDeliver(nullptr);
  g_object_unref(manager);
  g_object_unref(webContext);
  return 0;
}

}  // namespace vantelo::platform
