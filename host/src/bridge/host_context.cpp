/*
 * Looks up a named base directory; an unknown name throws CommandError, which the dispatcher turns
 * into an error reply.
 */
#include "host_context.hpp"

#include "call.hpp"

namespace vantelo::bridge {

const std::filesystem::path& HostContext::directory(std::string_view name) const {
  const auto found = directories.find(name);
  if (found == directories.end()) {
    throw CommandError("Unknown base directory: " + std::string(name));
  }
  return found->second;
}

}  // namespace vantelo::bridge
