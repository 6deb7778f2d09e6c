#pragma once
// The window and web-view groups: operations on the one window and the
// queries about it. Positions and sizes in answers are physical pixels (GTK's
// logical pixels times the scale factor); `window.setSize` takes logical pixels.

#include "bridge/dispatcher.hpp"
#include "main_window.hpp"

namespace vantelo::platform {

void registerWindowCommands(bridge::Dispatcher& dispatcher, MainWindow& window);

}  // namespace vantelo::platform
