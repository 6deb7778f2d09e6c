#pragma once
// Changes made outside the engine to the open vault, as the event the
// interface listens for.

#include <boost/json.hpp>
#include <string_view>

#include "vantelo/core/outside_change.hpp"

namespace vantelo::bridge {

inline constexpr std::string_view kOutsideChangeEvent = "vault:outside-change";

/** `{vaultPath, changed, removed, appeared, conflictCopies, manifestChanged, writesHeld}`. */
boost::json::object outsideChangePayload(const core::OutsideChange& change);

}  // namespace vantelo::bridge
