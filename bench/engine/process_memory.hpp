#pragma once

#include <cstddef>

namespace vantelo::bench {

/** Resident set size of this process, after handing freed heap back to the system. */
std::size_t residentBytes();

}  // namespace vantelo::bench
