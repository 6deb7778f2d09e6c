#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "json/number_format.hpp"
#include "json/utf8.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::json {

namespace {

// JSON.stringify caps its space argument at 10, and this limit matches it.
constexpr int kMaxIndent = 10;
constexpr char kHexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, std::uint32_t codeUnit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(codeUnit >> shift) & 0xF];
}

/** Bytes that end a run of plain ASCII: controls, quote, backslash and all of UTF-8's lead and
 * trail bytes. */
constexpr std::array<bool, 256> kEndsRun = [] {
  // A 256-entry table lets the copy loop test each byte with a single lookup.
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    table[byte] = byte < 0x20 || byte == '"' || byte == '\\' || byte >= 0x80;
  }
  return table;
}();

/** JSON.stringify's QuoteJSONString, over UTF-8 that may hold lone surrogates. */
void appendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Copy the run of bytes that need no attention in one go.
    std::size_t end = pos;
    while (end < text.size() && !kEndsRun[static_cast<unsigned char>(text[end])]) ++end;
    out.append(text, pos, end - pos);
    pos = end;
    if (pos == text.size()) break;

    const auto byte = static_cast<unsigned char>(text[pos]);
    // Because of the table, the only ASCII bytes that reach this point are controls, the quote and
    // the backslash.
    if (byte < 0x80) {
      switch (byte) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          appendUnicodeEscape(out, byte);
      }
      ++pos;
      continue;
    }
    // Surrogates are allowed, so ED A0..ED BF sequences decode to their surrogate code points and
    // are escaped, as JavaScript escapes lone surrogates.
    const utf8::Decoded decoded = utf8::decode(text, pos, true);
    if (decoded.codePoint == utf8::kInvalid) {
      // Only values built in C++ can hold these; keep the output valid UTF-8.
      utf8::append(out, utf8::kReplacement);
    } else if (decoded.codePoint >= 0xD800 && decoded.codePoint <= 0xDFFF) {
      appendUnicodeEscape(out, decoded.codePoint);
    } else {
      out.append(text, pos, decoded.length);
    }
    // decode always reports at least one byte, so the loop always advances, even over malformed
    // input.
    pos += decoded.length;
  }
  out += '"';
}

/** Keys that JavaScript objects list first, in ascending order: "0" .. "4294967294". */
bool isArrayIndex(std::string_view key, std::uint32_t& index) {
  // Leading zeros ("01") disqualify a key. Ten digits at most cannot overflow the 64-bit
  // accumulator. The ceiling 4294967294 excludes 2^32 - 1, which JavaScript does not treat as an
  // array index.
  if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return false;
  std::uint64_t value = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFEull) return false;
  index = static_cast<std::uint32_t>(value);
  return true;
}

class Writer {
 public:
  // A negative indent clamps to 0, which means compact output with no newlines.
  Writer(std::string& out, int indent) : out_(out), indent_(std::clamp(indent, 0, kMaxIndent)) {}

  // `depth` is the nesting level, and it sets how many indent units precede each line.
  void write(const boost::json::value& value, int depth) {
    switch (value.kind()) {
      case boost::json::kind::null:
        out_ += "null";
        break;
      case boost::json::kind::bool_:
        out_ += value.get_bool() ? "true" : "false";
        break;
      case boost::json::kind::int64:
        appendInteger(value.get_int64());
        break;
      case boost::json::kind::uint64:
        appendInteger(value.get_uint64());
        break;
      case boost::json::kind::double_:
        appendNumber(out_, value.get_double());
        break;
      case boost::json::kind::string:
        appendString(out_, value.get_string());
        break;
      case boost::json::kind::array:
        writeArray(value.get_array(), depth);
        break;
      case boost::json::kind::object:
        writeObject(value.get_object(), depth);
        break;
    }
  }

 private:
  template <typename Integer>
  void appendInteger(Integer integer) {
    // 24 bytes hold any 64-bit integer: up to 20 digits plus a sign.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, integer);
    out_.append(buffer, result.ptr);
  }

  void newline(int depth) {
    if (indent_ == 0) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth * indent_), ' ');
  }

  void writeArray(const boost::json::array& array, int depth) {
    // Empty containers print with no inner newline, as JSON.stringify writes them.
    if (array.empty()) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    bool first = true;
    for (const auto& element : array) {
      if (!first) out_ += ',';
      first = false;
      newline(depth + 1);
      write(element, depth + 1);
    }
    newline(depth);
    out_ += ']';
  }

  void writeMember(const boost::json::key_value_pair& member, bool& first, int depth) {
    if (!first) out_ += ',';
    first = false;
    newline(depth + 1);
    appendString(out_, member.key());
    // The space after the colon appears only in indented output.
    out_ += indent_ == 0 ? ":" : ": ";
    write(member.value(), depth + 1);
  }

  void writeObject(const boost::json::object& object, int depth) {
    if (object.empty()) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    bool first = true;
    // The pointers stay valid because the object is not changed while it is written.
    std::vector<std::pair<std::uint32_t, const boost::json::key_value_pair*>> indexed;
    for (const auto& member : object) {
      std::uint32_t index = 0;
      if (isArrayIndex(member.key(), index)) indexed.emplace_back(index, &member);
    }
    // Objects without index keys skip the sort and keep their stored order.
    if (indexed.empty()) {
      for (const auto& member : object) writeMember(member, first, depth);
    } else {
      // JavaScript objects enumerate integer keys first, in numeric order.
      std::sort(indexed.begin(), indexed.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& entry : indexed) writeMember(*entry.second, first, depth);
      std::uint32_t index = 0;
      // Each key is tested again so that index keys, already written above, are not repeated.
      for (const auto& member : object) {
        if (!isArrayIndex(member.key(), index)) writeMember(member, first, depth);
      }
    }
    newline(depth);
    out_ += '}';
  }

  std::string& out_;
  int indent_;
};

}  // namespace

std::string stringify(const boost::json::value& value, int indent) {
  std::string out;
  Writer(out, indent).write(value, 0);
  return out;
}

}  // namespace vantelo::json
