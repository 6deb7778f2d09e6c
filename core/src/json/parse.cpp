#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cstdint>
#include <optional>

#include "json/utf8.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::json {

namespace {

// Largest integer a JavaScript number holds exactly.
constexpr std::uint64_t kMaxSafeMagnitude = std::uint64_t{1} << 53;

std::optional<std::uint32_t> hexCodeUnit(std::string_view text, std::size_t pos) {
  if (pos + 4 > text.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = pos; i < pos + 4; ++i) {
    const char c = text[i];
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value << 4 | digit;
  }
  return value;
}

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

/**
 * Boost.JSON refuses `\uXXXX` escapes of unpaired surrogates, which
 * JSON.parse accepts. Rewrites each of them as the raw generalised UTF-8 bytes
 * of that surrogate, which the parser then takes verbatim. Returns false when
 * the text holds none.
 */
bool rewriteLoneSurrogates(std::string_view text, std::string& out) {
  bool rewritten = false;
  std::size_t copiedUpTo = 0;
  std::size_t pos = text.find('\\');
  while (pos != std::string_view::npos && pos + 1 < text.size()) {
    if (text[pos + 1] != 'u') {
      pos = text.find('\\', pos + 2);  // skips the escaped character, a backslash too
      continue;
    }
    const auto unit = hexCodeUnit(text, pos + 2);
    std::size_t next = pos + 6;
    bool lone = false;
    if (unit && isHighSurrogate(*unit)) {
      const bool escapeFollows =
          next + 1 < text.size() && text[next] == '\\' && text[next + 1] == 'u';
      const auto following = escapeFollows ? hexCodeUnit(text, next + 2) : std::nullopt;
      const bool paired = following && isLowSurrogate(*following);
      if (paired) next += 6;
      lone = !paired;
    } else if (unit && isLowSurrogate(*unit)) {
      lone = true;
    }
    if (lone) {
      if (!rewritten) out.clear();
      rewritten = true;
      out.append(text, copiedUpTo, pos - copiedUpTo);
      utf8::append(out, *unit);
      copiedUpTo = next;
    }
    pos = text.find('\\', next);
  }
  if (rewritten) out.append(text, copiedUpTo);
  return rewritten;
}

/**
 * Builds the value like boost::json::parser does, but reads numbers the way
 * JSON.parse does: every double correctly rounded from its text (Boost 1.81
 * can be one unit off for long mantissas), and integers beyond ±2^53 as
 * doubles, since JavaScript holds no others.
 */
class ValueBuilder {
 public:
  static constexpr std::size_t max_object_size = boost::json::object::max_size();
  static constexpr std::size_t max_array_size = boost::json::array::max_size();
  static constexpr std::size_t max_key_size = boost::json::string::max_size();
  static constexpr std::size_t max_string_size = boost::json::string::max_size();

  using Error = boost::system::error_code;
  using View = boost::json::string_view;

  boost::json::value release() { return stack_.release(); }

  bool on_document_begin(Error&) {
    stack_.reset();
    return true;
  }
  bool on_document_end(Error&) { return true; }
  bool on_object_begin(Error&) { return true; }
  bool on_object_end(std::size_t size, Error&) {
    stack_.push_object(size);
    return true;
  }
  bool on_array_begin(Error&) { return true; }
  bool on_array_end(std::size_t size, Error&) {
    stack_.push_array(size);
    return true;
  }
  bool on_key_part(View part, std::size_t, Error&) {
    stack_.push_chars(part);
    return true;
  }
  bool on_key(View rest, std::size_t, Error&) {
    stack_.push_key(rest);
    return true;
  }
  bool on_string_part(View part, std::size_t, Error&) {
    stack_.push_chars(part);
    return true;
  }
  bool on_string(View rest, std::size_t, Error&) {
    stack_.push_string(rest);
    return true;
  }
  bool on_number_part(View part, Error&) {
    number_.append(part.data(), part.size());
    return true;
  }
  bool on_int64(std::int64_t integer, View rest, Error&) {
    const auto magnitude =
        integer < 0 ? 0 - static_cast<std::uint64_t>(integer) : static_cast<std::uint64_t>(integer);
    if (magnitude > kMaxSafeMagnitude) {
      pushDouble(static_cast<double>(integer), rest);
    } else {
      stack_.push_int64(integer);
      number_.clear();
    }
    return true;
  }
  bool on_uint64(std::uint64_t integer, View rest, Error&) {
    if (integer > kMaxSafeMagnitude) {
      pushDouble(static_cast<double>(integer), rest);
    } else {
      stack_.push_uint64(integer);
      number_.clear();
    }
    return true;
  }
  bool on_double(double approximation, View rest, Error&) {
    pushDouble(approximation, rest);
    return true;
  }
  bool on_bool(bool flag, Error&) {
    stack_.push_bool(flag);
    return true;
  }
  bool on_null(Error&) {
    stack_.push_null();
    return true;
  }
  bool on_comment_part(View, Error&) { return true; }
  bool on_comment(View, Error&) { return true; }

 private:
  void pushDouble(double approximation, View rest) {
    number_.append(rest.data(), rest.size());
    double exact = 0;
    const auto result = std::from_chars(number_.data(), number_.data() + number_.size(), exact);
    // Beyond the double range JavaScript gives ±Infinity or 0, as Boost does.
    stack_.push_double(result.ec == std::errc() ? exact : approximation);
    number_.clear();
  }

  boost::json::value_stack stack_;
  std::string number_;
};

[[noreturn]] void throwAt(std::string_view text, std::size_t offset, const std::string& cause) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  throw ParseError("Invalid JSON at line " + std::to_string(line) + ", column " +
                   std::to_string(offset - lineStart + 1) + ": " + cause);
}

/** Parses the whole text; the error and where it stopped when it is not one JSON value. */
std::optional<boost::json::value> parseWhole(std::string_view text, bool allowInvalidUtf8,
                                             boost::system::error_code& error,
                                             std::size_t& consumed) {
  boost::json::parse_options options;
  options.max_depth = kMaxDepth;
  options.allow_invalid_utf8 = allowInvalidUtf8;
  boost::json::basic_parser<ValueBuilder> parser(options);
  consumed = parser.write_some(false, text.data(), text.size(), error);
  if (!error && consumed < text.size()) error = boost::json::error::extra_data;
  if (error) return std::nullopt;
  return parser.handler().release();
}

}  // namespace

boost::json::value parse(std::string_view text) {
  boost::system::error_code error;
  std::size_t consumed = 0;
  // Nearly every file is valid UTF-8 without a byte order mark or lone
  // surrogates: the parser's own checks find that in the same pass, with no
  // separate scan of the text (which costs tens of milliseconds for a 100 MB
  // manifest). Anything else takes the repairing path below.
  if (!text.starts_with("\xEF\xBB\xBF")) {
    if (auto value = parseWhole(text, false, error, consumed)) return std::move(*value);
  }

  std::string repaired;
  if (utf8::repair(text, repaired)) text = repaired;
  std::string rewritten;
  if (rewriteLoneSurrogates(text, rewritten)) text = rewritten;
  // Only the surrogates written above can be malformed after the repair.
  error.clear();
  auto value = parseWhole(text, true, error, consumed);
  if (!value) throwAt(text, consumed, error.message());
  return std::move(*value);
}

}  // namespace vantelo::json
