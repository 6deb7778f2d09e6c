#pragma once
// The link-opener group: web, mail and phone links go to the system's default
// handler; nothing else may be opened that way.

#include <memory>

#include "dispatcher.hpp"
#include "host_context.hpp"

namespace vantelo::bridge {

/** Whether `url` is one of the link kinds the system handler may receive. */
bool isExternalLink(std::string_view url);

void registerOpenerCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context);

}  // namespace vantelo::bridge
