/*
 * Holds the UTF-8 helpers. decode reads one code point using Unicode's strict byte ranges and can
 * optionally accept encoded surrogates. append encodes any code point, surrogates included,
 * without checking it. repair drops a byte order mark and replaces each malformed sequence with
 * U+FFFD. It copies only when something changes, and first finds the first bad byte with an
 * eight-bytes-at-a-time ASCII scan.
 */
#include "json/utf8.hpp"

#include <cstring>

namespace vantelo::json::utf8 {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isAscii(unsigned char byte) { return byte < 0x80; }

// memcpy avoids unaligned reads. The mask tests the high bit of all eight bytes at once.
bool isAsciiChunk(const char* eightBytes) {
  std::uint64_t chunk;
  std::memcpy(&chunk, eightBytes, sizeof chunk);
  return (chunk & 0x8080808080808080ull) == 0;
}

}  // namespace

// Precondition: `pos` is inside `text`.
Decoded decode(std::string_view text, std::size_t pos, bool allowSurrogates) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (isAscii(lead)) return {lead, 1};

  std::size_t needed = 0;
  std::uint32_t codePoint = 0;
  // These bounds apply to the second byte only. E0 needs A0 or more, and F0 needs 90 or more,
  // which rule out overlong forms. F4 stops at 8F, which keeps code points at or below U+10FFFF.
  // ED stops at 9F unless surrogates are allowed.
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED && !allowSurrogates) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    return {kInvalid, 1};
  }

  std::size_t length = 1;
  for (; length <= needed; ++length) {
    // A truncated or broken sequence reports only the bytes before the failing one, so that byte
    // starts the next decode. For example, E2 82 41 gives an invalid two-byte step, then 'A'.
    if (pos + length >= text.size()) return {kInvalid, length};
    const auto byte = static_cast<unsigned char>(text[pos + length]);
    if (byte < lower || byte > upper) return {kInvalid, length};
    // Bytes after the second use the full continuation range.
    lower = 0x80;
    upper = 0xBF;
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  return {codePoint, length};
}

// Surrogates are encoded as three bytes (ED A0..BF ..), which is the form that decode with
// allowSurrogates reads back.
void append(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

bool repair(std::string_view bytes, std::string& out) {
  const bool hasMark = bytes.starts_with(kByteOrderMark);
  if (hasMark) bytes.remove_prefix(kByteOrderMark.size());

  // Most files are valid: find the first malformed sequence before copying.
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (pos + 8 <= bytes.size() && isAsciiChunk(bytes.data() + pos)) {
      pos += 8;
      continue;
    }
    if (isAscii(static_cast<unsigned char>(bytes[pos]))) {
      ++pos;
      continue;
    }
    const Decoded decoded = decode(bytes, pos, false);
    if (decoded.codePoint == kInvalid) break;
    pos += decoded.length;
  }
  // Returns false only for fully valid text without a mark, and then `out` is left untouched.
  if (pos == bytes.size() && !hasMark) return false;

  // Copies the valid prefix once, then repairs the rest one code point at a time, with one U+FFFD
  // for each invalid step.
  out.assign(bytes.substr(0, pos));
  while (pos < bytes.size()) {
    const Decoded decoded = decode(bytes, pos, false);
    if (decoded.codePoint == kInvalid) {
      append(out, kReplacement);
    } else {
      out.append(bytes.substr(pos, decoded.length));
    }
    pos += decoded.length;
  }
  return true;
}

}  // namespace vantelo::json::utf8
