/*
 * Registers the command groups every run mode shares on one dispatcher.
 */
#include "command_set.hpp"

#include "app_commands.hpp"
#include "engine_bridge.hpp"
#include "fs_commands.hpp"
#include "opener_commands.hpp"
#include "path_commands.hpp"

namespace vantelo::bridge {

// Dispatcher::add replaces a command already registered under the same name, so where two groups
// share a name the group registered later wins.
void registerSharedCommands(Dispatcher& dispatcher,
                            const std::shared_ptr<const HostContext>& context,
                            const std::shared_ptr<EventHub>& events,
                            const std::shared_ptr<core::EngineCommands>& engine) {
  registerOpenerCommands(dispatcher, context);
  registerFsCommands(dispatcher, context);
  registerNativeCommands(dispatcher);
  registerPathCommands(dispatcher, context);
  registerEventCommands(dispatcher, events);
  registerAppCommands(dispatcher, context, events);
  registerEngineCommands(dispatcher, context, engine);
}

}  // namespace vantelo::bridge
