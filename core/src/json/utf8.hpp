#pragma once
// UTF-8 decoding shared by the reader (which repairs malformed input the way
// a browser's TextDecoder does) and the writer (which must recognise the
// generalised form of lone surrogates).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantelo::json::utf8 {

struct Decoded {
  /** The code point, or kInvalid for a malformed sequence. */
  std::uint32_t codePoint;
  /** Bytes consumed: the whole sequence, or the maximal malformed prefix. */
  std::size_t length;
};

inline constexpr std::uint32_t kInvalid = 0xFFFFFFFF;
inline constexpr std::uint32_t kReplacement = 0xFFFD;

/**
 * Decodes the sequence starting at `text[pos]` following the WHATWG UTF-8
 * decoder, so a malformed sequence is reported with the same length the
 * browser replaces with one U+FFFD. With `allowSurrogates`, the three-byte
 * forms of U+D800..U+DFFF are accepted (generalised UTF-8).
 */
Decoded decode(std::string_view text, std::size_t pos, bool allowSurrogates);

void append(std::string& out, std::uint32_t codePoint);

/**
 * The text a UTF-8 TextDecoder produces from `bytes`: without a leading
 * byte-order mark and with every malformed sequence replaced by U+FFFD.
 * Returns false and leaves `out` untouched when `bytes` needs no change.
 */
bool repair(std::string_view bytes, std::string& out);

}  // namespace vantelo::json::utf8
