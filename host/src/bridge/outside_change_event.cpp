/*
 * Builds the vault:outside-change payload from a core::OutsideChange, copying its four path lists
 * into JSON arrays of strings and its two flags as they are.
 */
#include "outside_change_event.hpp"

namespace vantelo::bridge {

namespace {

// An empty vector yields an empty array, so every key stays present in the payload.
boost::json::array texts(const std::vector<std::string>& values) {
  boost::json::array list;
  for (const auto& value : values) list.emplace_back(value);
  return list;
}

}  // namespace

boost::json::object outsideChangePayload(const core::OutsideChange& change) {
  return {{"vaultPath", change.vaultPath},
          {"changed", texts(change.changed)},
          {"removed", texts(change.removed)},
          {"appeared", texts(change.appeared)},
          {"conflictCopies", texts(change.conflictCopies)},
          {"manifestChanged", change.manifestChanged},
          {"writesHeld", change.writesHeld}};
}

}  // namespace vantelo::bridge
