#pragma once
// Times as every file of a vault records them.

#include <string>

namespace vantelo::core {

/** Now as ISO 8601 UTC text with milliseconds and a trailing "Z". */
std::string nowIsoTimestamp();

/** Now in a form fit for a file name: the ISO text with ":" and "." replaced by "-". */
std::string nowFileNameTimestamp();

}  // namespace vantelo::core
