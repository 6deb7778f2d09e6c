#pragma once
// Turns file bytes into text the way the interface expects: UTF-8, a leading
// byte-order mark dropped, every malformed sequence replaced by U+FFFD (one
// replacement per maximal invalid subpart, as WHATWG's decoder does).

#include <string>
#include <string_view>
#include <vector>

namespace vantelo::bridge {

std::string decodeUtf8(std::string_view bytes);

/** Splits decoded text into lines; "\n" and "\r\n" both end a line. */
std::vector<std::string> splitLines(std::string_view text);

}  // namespace vantelo::bridge
