#pragma once
// WebDriver control for the end-to-end tests: WebKitWebDriver starts the
// executable with --automation, and the session drives the main window's web
// view, which was created as controlled by automation.

#include <webkit2/webkit2.h>

#include "main_window.hpp"

namespace vantelo::platform {

void enableAutomation(WebKitWebContext* context, MainWindow& window);

}  // namespace vantelo::platform
