#pragma once
// The one window: frameless, transparent, 680 x 440 (at least 560 x 380),
// centred, holding the web view. Closing it (the interface's close, the
// window manager, Ctrl+Q or Ctrl+W, SIGTERM or SIGHUP) first tells the page
// through the event "vantelo:close-requested" and quits once the page
// confirms, or after 3 s.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/app_config.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/event_hub.hpp"
#include "bridge/host_context.hpp"

namespace vantelo::platform {

class MainWindow {
 public:
  MainWindow(const app::WindowConfig& config, WebKitWebView* view);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

  /** Starts the close handshake; a second request while it runs changes nothing. */
  void requestClose();
  /** Quits now: the page has finished its pending writes. */
  void confirmClose();
  /** Runs a script in the page (on the main loop). */
  void runInPage(const std::string& script);
  /** Asks for a new size; `center` right after it already uses that size. */
  void resize(int width, int height);
  /** Centres the window on the work area of its monitor. */
  void center();

 private:
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
  /** Ends the window (and so the main loop); says on stderr who ended the handshake. */
  void quit(const char* reason);

  GtkWindow* window_;
  WebKitWebView* view_;
  bool closing_ = false;
  bool quitting_ = false;
  /** The grace timer of the close handshake; it points at this window, so it ends with it. */
  guint closeTimer_ = 0;
  /**
   * The size asked for by `resize`, until the window system reports a size
   * other than the one the window had then: GTK reports the old size until
   * that happens, so a resize followed at once by a centre would centre the
   * old size.
   */
  struct PendingSize {
    int width;
    int height;
    int fromWidth;
    int fromHeight;
  };
  std::optional<PendingSize> pendingSize_;
};

struct WindowSetup {
  const app::WindowConfig& window;
  const assets::AssetTable& assets;
  /** Allow WebDriver control (the end-to-end tests). */
  bool automation;
  /** Readable once SIGTERM or SIGHUP asks the process to close; -1 for none. */
  int closeSignals;
  /** Empties that descriptor and logs which signal arrived. */
  std::function<void()> acknowledgeCloseSignal;
};

/**
 * Brings the running main window forward, from any thread (another process
 * asked, having found the vault open here); nothing when no window runs.
 */
void presentMainWindow();

/** Builds the web context, page and window, registers the window-bound commands, runs the loop. */
int runMainWindow(const WindowSetup& setup, bridge::Dispatcher& dispatcher,
                  const std::shared_ptr<bridge::HostContext>& context, bridge::EventHub& events);

}  // namespace vantelo::platform
