#pragma once
// JSON as the interface writes it. Files written by the engine must be
// byte-identical to JavaScript's `JSON.stringify(value, null, 2)`, and reading
// must accept whatever `JSON.parse` accepts from a UTF-8 file, lone UTF-16
// surrogates included.
//
// Strings inside boost::json values are UTF-8, except that a lone surrogate
// (which JavaScript strings may hold) is kept as its three-byte generalised
// UTF-8 form (WTF-8, e.g. "\xED\xA0\x80" for U+D800). `stringify` writes those
// back as `\ud800` escapes, so parse and stringify round-trip them.

#include <boost/json/value.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantelo::json {

/** Text that is not JSON; `what()` names the line, the column and the cause. */
class ParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/** Deepest nesting of arrays and objects that `parse` accepts. */
inline constexpr std::size_t kMaxDepth = 1000;

/**
 * Parses the bytes of a JSON file the way the interface reads one: a leading
 * byte-order mark is dropped, malformed UTF-8 becomes U+FFFD, and integers
 * beyond ±2^53 become doubles as they would in JavaScript. Throws ParseError.
 */
boost::json::value parse(std::string_view text);

/**
 * `JSON.stringify(value, null, indent)`: `indent` spaces per level (at most
 * 10, as in JavaScript), 0 for the compact form; no trailing newline.
 */
std::string stringify(const boost::json::value& value, int indent = 2);

}  // namespace vantelo::json
