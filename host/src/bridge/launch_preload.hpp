#pragma once
// The vault named on the command line is read while the window and the
// interface start: by the time the interface asks to open it, its manifest is
// parsed and held in memory and the page, folder and trash lists are
// serialised (for 100,000 pages that is most of a second of work). The reads
// go through the window's own permission and scope checks; they write
// nothing and their answers are dropped.

#include <string>

#include "dispatcher.hpp"
#include "host_context.hpp"

namespace vantelo::bridge {

void preloadLaunchVault(Dispatcher& dispatcher, const HostContext& context,
                        const std::string& window);

}  // namespace vantelo::bridge
