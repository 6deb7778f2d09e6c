#pragma once

#include <string>

#include "call.hpp"

namespace vantelo::bridge {

/**
 * The reply record `{ok, logs}` or `{error, logs}` written out as one compact
 * JSON text. The window hands it to the page as a single string: a string
 * crosses into the web view in one copy and the page's JSON.parse builds the
 * objects, where a value tree would be rebuilt node by node on both sides.
 */
std::string replyText(const Reply& reply);

}  // namespace vantelo::bridge
