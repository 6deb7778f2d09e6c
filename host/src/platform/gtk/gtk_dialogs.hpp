#pragma once
// The dialog group with native GTK dialogs: folder or file picker, save
// picker, and the ask / confirm / message boxes. In the test-facing modes a
// dialog-stub file answers instead of a person.

#include <memory>

#include "bridge/dispatcher.hpp"
#include "bridge/host_context.hpp"
#include "main_window.hpp"

namespace vantelo::platform {

void registerDialogCommands(bridge::Dispatcher& dispatcher, MainWindow& window,
                            std::shared_ptr<const bridge::HostContext> context);

}  // namespace vantelo::platform
