#pragma once
// Exposes the vault engine's commands through the dispatcher: each name joins
// the `main` window's permission set, each path argument is checked against
// the scope before the engine runs, and calls on the same folders run in the
// order they were made.

#include <memory>

#include "dispatcher.hpp"
#include "host_context.hpp"
#include "vantelo/core/engine_commands.hpp"

namespace vantelo::bridge {

void registerEngineCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context,
                            std::shared_ptr<core::EngineCommands> engine);

}  // namespace vantelo::bridge
