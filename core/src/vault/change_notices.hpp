#pragma once
// Which pages a finished engine command changed, told to the configured
// PageChanges listener.

#include <boost/json.hpp>
#include <string_view>

#include "vantelo/core/page_changes.hpp"

namespace vantelo::core {

void tellPageChanges(PageChanges& listener, std::string_view command,
                     const boost::json::object& args, const boost::json::value& result);

}  // namespace vantelo::core
