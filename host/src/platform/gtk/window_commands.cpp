/*
 * Registers the bridge's "window." and "webview." commands for the single main window, each as an
 * Inline command whose lambda holds a reference to the MainWindow, so the window must outlive the
 * dispatcher's use of them. Operations act through GTK and answer null; queries read GTK or GDK
 * state and answer JSON, with sizes and positions multiplied by the widget's or monitor's scale
 * factor. Arguments are read with bridge::numberArg, and a non-positive size is refused with
 * bridge::CommandError.
 */
#include "window_commands.hpp"

#include <cmath>
#include <string>

namespace vantelo::platform {

namespace {

using Json = boost::json::value;

// Wraps a lambda as an Inline command; the three trailing members are value-initialised.
void addInline(bridge::Dispatcher& dispatcher, std::string name,
               std::function<Json(bridge::Call&)> run) {
  dispatcher.add(std::move(name),
                 bridge::Command{bridge::Execution::Inline, std::move(run), {}, {}, {}});
}

GtkWidget* widget(const MainWindow& w) { return GTK_WIDGET(w.window()); }

// The widget's integer scale factor, e.g. 2 on a HiDPI screen, used to turn GTK's logical pixels
// into physical ones.
int scaleOf(const MainWindow& w) { return gtk_widget_get_scale_factor(widget(w)); }

Json pair(const char* a, int x, const char* b, int y) {
  return boost::json::object{{a, x}, {b, y}};
}
// Logical to physical: an 800x600 window at scale 2 answers {width: 1600, height: 1200}.
Json size(int width, int height, int scale) {
  return pair("width", width * scale, "height", height * scale);
}
Json position(int x, int y, int scale) { return pair("x", x * scale, "y", y * scale); }

// Before the window is realised it has no GdkWindow, and every state flag then reads as unset.
GdkWindowState stateOf(const MainWindow& w) {
  GdkWindow* surface = gtk_widget_get_window(widget(w));
  return surface ? gdk_window_get_state(surface) : GdkWindowState(0);
}

// A missing monitor answers JSON null; otherwise geometry and work area are scaled by the
// monitor's own factor, not the window's, and a monitor without a model answers name null.
Json monitorJson(GdkMonitor* monitor) {
  if (monitor == nullptr) return nullptr;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry;
  GdkRectangle work;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  const char* model = gdk_monitor_get_model(monitor);
  return boost::json::object{
      {"name", model ? Json(model) : Json(nullptr)},
      {"size", size(geometry.width, geometry.height, scale)},
      {"position", position(geometry.x, geometry.y, scale)},
      {"workArea", boost::json::object{{"size", size(work.width, work.height, scale)},
                                       {"position", position(work.x, work.y, scale)}}},
      {"scaleFactor", scale}};
}

GdkDisplay* displayOf(const MainWindow& w) { return gtk_widget_get_display(widget(w)); }

// The default seat's pointer, read both for dragging and for the cursor position.
GdkDevice* pointerOf(const MainWindow& w) {
  return gdk_seat_get_pointer(gdk_display_get_default_seat(displayOf(w)));
}

void registerOperations(bridge::Dispatcher& d, MainWindow& w) {
  addInline(d, "window.setSize", [&w](bridge::Call& call) -> Json {
    // Values are rounded to the nearest integer first, so a width of 0.4 becomes 0 and is refused
    // while 0.6 becomes 1.
    const auto width = static_cast<int>(std::lround(bridge::numberArg(call, "width")));
    const auto height = static_cast<int>(std::lround(bridge::numberArg(call, "height")));
    if (width <= 0 || height <= 0)
      throw bridge::CommandError("window.setSize needs a positive size");
    // resize takes logical pixels, unlike the physical pixels the size queries answer.
    w.resize(width, height);
    return nullptr;
  });
  addInline(d, "window.center", [&w](bridge::Call&) -> Json {
    w.center();
    return nullptr;
  });
  addInline(d, "window.close", [&w](bridge::Call&) -> Json {
    // requestClose starts the same close handshake as the window's close button;
    // window.confirmClose is a separate command the page calls.
    w.requestClose();
    return nullptr;
  });
  addInline(d, "window.confirmClose", [&w](bridge::Call&) -> Json {
    w.confirmClose();
    return nullptr;
  });
  addInline(d, "window.minimize", [&w](bridge::Call&) -> Json {
    gtk_window_iconify(w.window());
    return nullptr;
  });
  addInline(d, "window.maximize", [&w](bridge::Call&) -> Json {
    gtk_window_maximize(w.window());
    return nullptr;
  });
  addInline(d, "window.unmaximize", [&w](bridge::Call&) -> Json {
    gtk_window_unmaximize(w.window());
    return nullptr;
  });
  addInline(d, "window.toggleMaximize", [&w](bridge::Call&) -> Json {
    // Reads the current maximized state each time, so the same command both maximizes and
    // restores.
    if (gtk_window_is_maximized(w.window())) {
      gtk_window_unmaximize(w.window());
    } else {
      gtk_window_maximize(w.window());
    }
    return nullptr;
  });
  // The press that started this arrived as a message, so the pointer's current
  // position stands in for the press position.
  addInline(d, "window.startDragging", [&w](bridge::Call&) -> Json {
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointerOf(w), nullptr, &x, &y);
    // Button 1 matches the primary-button check in the drag-region script; the coordinates are
    // root-window positions as gdk_device_get_position reports them, and GDK_CURRENT_TIME is used
    // because the message carries no event time.
    gtk_window_begin_move_drag(w.window(), 1, x, y, GDK_CURRENT_TIME);
    return nullptr;
  });
}

void registerQueries(bridge::Dispatcher& d, MainWindow& w) {
  addInline(d, "window.title", [&w](bridge::Call&) -> Json {
    const char* title = gtk_window_get_title(w.window());
    return Json(title ? title : "");
  });
  addInline(d, "window.theme", [&w](bridge::Call&) -> Json {
    // Dark when GTK prefers a dark theme or the theme name contains lowercase "dark":
    // "Adwaita-dark" answers "dark", but "Dark-Blue" answers "light".
    gboolean preferDark = FALSE;
    gchar* themeName = nullptr;
    g_object_get(gtk_widget_get_settings(widget(w)), "gtk-application-prefer-dark-theme",
                 &preferDark, "gtk-theme-name", &themeName, nullptr);
    const bool dark =
        preferDark || (themeName && std::string(themeName).find("dark") != std::string::npos);
    g_free(themeName);
    return Json(dark ? "dark" : "light");
  });
  addInline(d, "window.scaleFactor", [&w](bridge::Call&) -> Json { return scaleOf(w); });
  addInline(d, "window.innerPosition", [&w](bridge::Call&) -> Json {
    int x = 0;
    int y = 0;
    // gdk_window_get_origin gives the content's origin in root coordinates; before the window is
    // realised the answer stays (0, 0).
    if (GdkWindow* surface = gtk_widget_get_window(widget(w)))
      gdk_window_get_origin(surface, &x, &y);
    return position(x, y, scaleOf(w));
  });
  addInline(d, "window.outerPosition", [&w](bridge::Call&) -> Json {
    int x = 0;
    int y = 0;
    gtk_window_get_position(w.window(), &x, &y);
    return position(x, y, scaleOf(w));
  });
  const auto windowSize = [&w](bridge::Call&) -> Json {
    int width = 0;
    int height = 0;
    gtk_window_get_size(w.window(), &width, &height);
    return size(width, height, scaleOf(w));
  };
  // Frameless: the outer and inner sizes are the same.
  addInline(d, "window.innerSize", windowSize);
  addInline(d, "window.outerSize", windowSize);
  addInline(d, "window.availableMonitors", [&w](bridge::Call&) -> Json {
    boost::json::array monitors;
    GdkDisplay* display = displayOf(w);
    // Every monitor index from 0 to the display's count minus one is listed, in display order.
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      monitors.push_back(monitorJson(gdk_display_get_monitor(display, i)));
    }
    return monitors;
  });
  addInline(d, "window.currentMonitor", [&w](bridge::Call&) -> Json {
    GdkWindow* surface = gtk_widget_get_window(widget(w));
    // An unrealised window has no surface to locate, so the answer is null.
    return surface ? monitorJson(gdk_display_get_monitor_at_window(displayOf(w), surface))
                   : nullptr;
  });
  addInline(d, "window.primaryMonitor", [&w](bridge::Call&) -> Json {
    return monitorJson(gdk_display_get_primary_monitor(displayOf(w)));
  });
  addInline(d, "window.monitorFromPoint", [&w](bridge::Call& call) -> Json {
    // Truncated toward zero and passed to GDK as logical coordinates.
    const auto x = static_cast<int>(bridge::numberArg(call, "x"));
    const auto y = static_cast<int>(bridge::numberArg(call, "y"));
    return monitorJson(gdk_display_get_monitor_at_point(displayOf(w), x, y));
  });
  addInline(d, "window.cursorPosition", [&w](bridge::Call&) -> Json {
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointerOf(w), nullptr, &x, &y);
    return position(x, y, scaleOf(w));
  });
  // There is one window, so the list is a fixed ["main"].
  addInline(d, "window.getAllWindows",
            [](bridge::Call&) -> Json { return boost::json::array{"main"}; });

  // Helper for the boolean queries below: each takes no arguments and answers true or false.
  const auto flag = [&d](std::string name, std::function<bool()> query) {
    addInline(d, std::move(name),
              [query = std::move(query)](bridge::Call&) -> Json { return query(); });
  };
  flag("window.isAlwaysOnTop", [&w] { return (stateOf(w) & GDK_WINDOW_STATE_ABOVE) != 0; });
  flag("window.isClosable", [&w] { return gtk_window_get_deletable(w.window()) != FALSE; });
  flag("window.isDecorated", [&w] { return gtk_window_get_decorated(w.window()) != FALSE; });
  flag("window.isEnabled", [&w] { return gtk_widget_is_sensitive(widget(w)) != FALSE; });
  flag("window.isFocused", [&w] { return gtk_window_is_active(w.window()) != FALSE; });
  flag("window.isFullscreen", [&w] { return (stateOf(w) & GDK_WINDOW_STATE_FULLSCREEN) != 0; });
  // Maximizable and resizable both read gtk_window_get_resizable, so the two answers agree.
  flag("window.isMaximizable", [&w] { return gtk_window_get_resizable(w.window()) != FALSE; });
  flag("window.isMaximized", [&w] { return gtk_window_is_maximized(w.window()) != FALSE; });
  // Answers true without asking GTK.
  flag("window.isMinimizable", [] { return true; });
  flag("window.isMinimized", [&w] { return (stateOf(w) & GDK_WINDOW_STATE_ICONIFIED) != 0; });
  flag("window.isResizable", [&w] { return gtk_window_get_resizable(w.window()) != FALSE; });
  flag("window.isVisible", [&w] { return gtk_widget_is_visible(widget(w)) != FALSE; });
}

void registerWebViewCommands(bridge::Dispatcher& d, MainWindow& w) {
  addInline(d, "webview.getAll", [](bridge::Call&) -> Json {
    return boost::json::array{boost::json::object{{"label", "main"}, {"windowLabel", "main"}}};
  });
  // The web view's position is a fixed (0, 0).
  addInline(d, "webview.position", [](bridge::Call&) -> Json { return pair("x", 0, "y", 0); });
  addInline(d, "webview.size", [&w](bridge::Call&) -> Json {
    GtkAllocation allocation;
    // The allocation is in logical pixels and is scaled like the window sizes.
    gtk_widget_get_allocation(GTK_WIDGET(w.view()), &allocation);
    return size(allocation.width, allocation.height, scaleOf(w));
  });
  addInline(d, "webview.toggleDevtools", [&w](bridge::Call&) -> Json {
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(w.view());
    // A non-null inspector web view means the inspector is open, so the call closes it; otherwise
    // it shows it.
    if (webkit_web_inspector_get_web_view(inspector) != nullptr) {
      webkit_web_inspector_close(inspector);
    } else {
      webkit_web_inspector_show(inspector);
    }
    return nullptr;
  });
}

}  // namespace

void registerWindowCommands(bridge::Dispatcher& dispatcher, MainWindow& window) {
  registerOperations(dispatcher, window);
  registerQueries(dispatcher, window);
  registerWebViewCommands(dispatcher, window);
}

}  // namespace vantelo::platform
