/*
 * Builds the top-level window around the web view from the window config and runs the close
 * handshake. Delete events and Ctrl+Q call requestClose, which dispatches an event into the page
 * and arms a grace timer. Then either confirmClose or the timer calls quit, which destroys the
 * window, and the destroy signal ends the GTK main loop. A requested size is also remembered until
 * the window system applies it, so center can use it meanwhile.
 */
#include "main_window.hpp"

#include <gdk/gdkkeysyms.h>

#include <cstdio>

namespace vantelo::platform {

namespace {

// How long the page gets to confirm before the window closes regardless, in milliseconds.
constexpr guint kCloseGraceMs = 3000;
constexpr const char* kCloseRequestedScript =
    "window.dispatchEvent(new CustomEvent('vantelo:close-requested'));";

// Uses the screen's RGBA visual when it has one and clears the view's background, so the page's
// own transparent areas show through.
void makeTransparent(GtkWindow* window, WebKitWebView* view) {
  if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window)))) {
    gtk_widget_set_visual(GTK_WIDGET(window), visual);
  }
  gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
  const GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);
}

}  // namespace

MainWindow::MainWindow(const app::WindowConfig& config, WebKitWebView* view)
    : window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))), view_(view) {
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, config.width, config.height);
  // Only the minimum size is hinted; the other hint fields stay zeroed and unused.
  GdkGeometry limits{};
  limits.min_width = config.minWidth;
  limits.min_height = config.minHeight;
  gtk_window_set_geometry_hints(window_, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorated);
  if (config.centered) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  if (config.transparent) makeTransparent(window_, view_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  // Destroying the window is what stops the main loop.
  g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
}

// `closing_` is never reset, so the page is told at most once and only one timer is ever armed.
void MainWindow::requestClose() {
  if (closing_) return;
  closing_ = true;
  runInPage(kCloseRequestedScript);
  closeTimer_ = g_timeout_add(
      kCloseGraceMs,
      [](gpointer self) -> gboolean {
        auto* window = static_cast<MainWindow*>(self);
        // The source is removed when the callback returns G_SOURCE_REMOVE. Zeroing the id first
        // keeps the destructor from removing it a second time.
        window->closeTimer_ = 0;
        window->quit("the interface did not confirm in time, closing anyway");
        return G_SOURCE_REMOVE;
      },
      this);
}

MainWindow::~MainWindow() {
  // A timer still pending would otherwise call back into a destroyed window.
  if (closeTimer_ != 0) g_source_remove(closeTimer_);
}

void MainWindow::confirmClose() { quit("the interface confirmed"); }

// Both confirmClose and the timer can end up here; the flag makes whichever comes second do
// nothing.
void MainWindow::quit(const char* reason) {
  if (quitting_) return;
  quitting_ = true;
  std::fprintf(stderr, "[window] Closing: %s\n", reason);
  gtk_widget_destroy(GTK_WIDGET(window_));
}

void MainWindow::runInPage(const std::string& script) {
  // The length -1 means the script is NUL-terminated. No callback is given, so the result is
  // discarded.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

void MainWindow::resize(int width, int height) {
  int fromWidth = 0;
  int fromHeight = 0;
  gtk_window_get_size(window_, &fromWidth, &fromHeight);
  // Records the current size too, so onConfigure can tell when the window system has actually
  // changed it.
  pendingSize_ = PendingSize{width, height, fromWidth, fromHeight};
  gtk_window_resize(window_, width, height);
}

void MainWindow::center() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* monitor = surface ? gdk_display_get_monitor_at_window(display, surface)
                                : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  if (pendingSize_) {
    width = pendingSize_->width;
    height = pendingSize_->height;
  }
  // With a work area at x 0 and 1920 wide and a 680-wide window, x is 0 + (1920 - 680) / 2 = 620.
  // The division is integer division.
  gtk_window_move(window_, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

// Once the window system has applied a new size (maybe not exactly the one
// asked for), GTK's own figure is the right one again.
gboolean MainWindow::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto& pending = static_cast<MainWindow*>(self)->pendingSize_;
  // A configure at the old size (a move, say) keeps the pending size. The first different size
  // clears it, even one other than the size asked for.
  if (pending && (event->width != pending->fromWidth || event->height != pending->fromHeight)) {
    pending.reset();
  }
  return FALSE;
}

gboolean MainWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<MainWindow*>(self)->requestClose();
  // TRUE stops GTK's default handling, so the window survives until the handshake ends.
  return TRUE;
}

// Linux has no application menu for a frameless window: the accelerator a
// menu would carry (Quit) is bound here instead. Ctrl+W is left to the
// interface, where it closes the active tab, not the window and its tabs.
gboolean MainWindow::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  // Modifiers are masked to the default accelerator set and must be exactly Control, so
  // Ctrl+Shift+Q does not match. The key is lowered so Q typed with Caps Lock still counts.
  const bool control = (event->state & gtk_accelerator_get_default_mod_mask()) == GDK_CONTROL_MASK;
  const guint key = gdk_keyval_to_lower(event->keyval);
  if (control && key == GDK_KEY_q) {
    static_cast<MainWindow*>(self)->requestClose();
    return TRUE;
  }
  return FALSE;
}

}  // namespace vantelo::platform
