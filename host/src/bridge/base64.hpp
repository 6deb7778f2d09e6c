#pragma once
// Standard base64 (RFC 4648, with "=" padding): how raw file bytes travel to
// the interface, a third larger than the bytes instead of the four to five
// characters per byte a JSON list of numbers would take.

#include <string>
#include <string_view>

namespace vantelo::bridge {

std::string encodeBase64(std::string_view bytes);

}  // namespace vantelo::bridge
