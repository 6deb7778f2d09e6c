#pragma once
// The path group: named base directories and the lexical path functions.

#include <memory>

#include "dispatcher.hpp"
#include "host_context.hpp"

namespace vantelo::bridge {

void registerPathCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context);

}  // namespace vantelo::bridge
