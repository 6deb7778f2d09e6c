#pragma once
// Registers the commands every run mode shares, in the host's order: link
// opener, file system, native commands, path, events, application, and the
// engine's commands. The window mode adds its dialogs, window and web-view
// groups; the headless mode adds dialogs answered from the stub.

#include <memory>

#include "dispatcher.hpp"
#include "event_hub.hpp"
#include "host_context.hpp"
#include "vantelo/core/engine_commands.hpp"

namespace vantelo::bridge {

void registerSharedCommands(Dispatcher& dispatcher,
                            const std::shared_ptr<const HostContext>& context,
                            const std::shared_ptr<EventHub>& events,
                            const std::shared_ptr<core::EngineCommands>& engine);

}  // namespace vantelo::bridge
