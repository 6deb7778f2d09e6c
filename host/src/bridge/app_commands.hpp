#pragma once
// The application, event and native-command groups: identity queries,
// listeners and `greet`.

#include <memory>

#include "dispatcher.hpp"
#include "event_hub.hpp"
#include "host_context.hpp"

namespace vantelo::bridge {

/** The text `greet` answers for `name`. */
std::string greeting(std::string_view name);

void registerAppCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context,
                         std::shared_ptr<EventHub> events);
void registerEventCommands(Dispatcher& dispatcher, std::shared_ptr<EventHub> events);
void registerNativeCommands(Dispatcher& dispatcher);

}  // namespace vantelo::bridge
