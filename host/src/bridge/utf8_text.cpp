#include "utf8_text.hpp"

#include <cstdint>

namespace vantelo::bridge {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Length of the sequence a lead byte announces (0 when it cannot lead), and
// the range allowed for the second byte so overlongs and surrogates fail early.
struct Lead {
  int length;
  std::uint8_t low;
  std::uint8_t high;
};

Lead classify(std::uint8_t byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::string decodeUtf8(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = classify(static_cast<std::uint8_t>(bytes[i]));
    if (lead.length == 1) {
      text.push_back(bytes[i++]);
      continue;
    }
    if (lead.length == 0) {
      text.append(kReplacement);
      ++i;
      continue;
    }
    // Accept continuation bytes while they fit; stop at the first that does
    // not, replacing the valid-so-far prefix with a single U+FFFD.
    std::size_t end = i + 1;
    for (int k = 1; k < lead.length; ++k, ++end) {
      if (end >= bytes.size()) break;
      const auto byte = static_cast<std::uint8_t>(bytes[end]);
      const auto low = k == 1 ? lead.low : std::uint8_t{0x80};
      const auto high = k == 1 ? lead.high : std::uint8_t{0xBF};
      if (byte < low || byte > high) break;
    }
    if (end - i == static_cast<std::size_t>(lead.length)) {
      text.append(bytes.substr(i, end - i));
    } else {
      text.append(kReplacement);
    }
    i = end;
  }
  return text;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    auto line = text.substr(0, newline);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return lines;
}

}  // namespace vantelo::bridge
