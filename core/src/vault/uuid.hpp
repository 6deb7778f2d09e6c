#pragma once
// Identifiers of vaults, pages, folders and trash items.

#include <string>

namespace vantelo::core {

/** A UUID version 4, lower-case 8-4-4-4-12 hex, from the kernel's random source. */
std::string newUuid();

}  // namespace vantelo::core
