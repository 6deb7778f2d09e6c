/*
 * Turns typed text into an FTS5 MATCH string and a folded title key. The input is first cut to
 * kMaxQueryBytes, then split on Unicode white space. Each piece goes through segment in query mode
 * only to learn whether it holds any token and how its last token ends. Pieces with tokens are
 * quoted and joined with spaces. The last one gains a prefix star when it ends in a non-CJK word
 * of at least kMinPrefixLength code points.
 */
#include "search/query_text.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <vector>

#include "search/segmenter.hpp"

namespace vantelo::core::search {

namespace {

// Moves the cut back past UTF-8 continuation bytes (10xxxxxx) so a character is never split: a
// limit of 5 landing on the second byte of a two-byte character that starts at 4 keeps the first 4
// bytes.
std::string_view cutAt(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

/** The pieces of `text` between runs of white space (Unicode's, the ideographic space too). */
std::vector<std::string_view> pieces(std::string_view text) {
  std::vector<std::string_view> found;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t offset = 0;
  int32_t start = -1;
  while (offset < length) {
    const int32_t at = offset;
    UChar32 c = 0;
    // Malformed UTF-8 yields a negative c, which counts as non-space, so such bytes stay inside a
    // piece instead of splitting it.
    U8_NEXT(bytes, offset, length, c);
    const bool space = c >= 0 && u_isUWhiteSpace(c);
    if (space && start >= 0) {
      found.push_back(text.substr(start, at - start));
      start = -1;
    } else if (!space && start < 0) {
      start = at;
    }
  }
  // A piece running to the end of the text has no following space to close it.
  if (start >= 0) found.push_back(text.substr(start));
  return found;
}

std::size_t codePoints(std::string_view text) {
  std::size_t count = 0;
  // Counts bytes that are not continuation bytes, which is one per code point in valid UTF-8.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string quoted(std::string_view piece) {
  std::string phrase = "\"";
  for (const char c : piece) {
    // FTS5 escapes a quote inside a phrase by doubling it, so a"b becomes "a""b".
    if (c == '"') phrase += '"';
    phrase += c;
  }
  return phrase + '"';
}

std::string_view trimmed(std::string_view text) {
  const auto all = pieces(text);
  if (all.empty()) return {};
  // Both views point into text, so the pointer difference is the length from the first piece's
  // start to the last piece's end, inner spacing kept.
  const auto* first = all.front().data();
  const auto* last = all.back().data() + all.back().size();
  return {first, static_cast<std::size_t>(last - first)};
}

}  // namespace

std::optional<QueryText> buildQuery(std::string_view userText) {
  const auto text = cutAt(userText, kMaxQueryBytes);
  QueryText query;
  const auto all = pieces(text);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto piece = all[i];
    int lastEnd = -1;
    bool lastIsWord = false;
    std::size_t lastLength = 0;
    segment(piece, SegmentMode::query, [&](const Token& token) {
      lastEnd = token.end;
      lastIsWord = !token.cjk;  // characters of CJK runs are whole already
      lastLength = codePoints(token.text);
      return true;
    });
    // lastEnd stays -1 when segment emitted no token, as for a piece of only punctuation, and such
    // a piece is left out of the query.
    if (lastEnd < 0) continue;
    if (!query.match.empty()) query.match += ' ';
    query.match += quoted(piece);
    // Comparing the end offset with the piece size keeps the star off a piece like "foo." whose
    // last token ends before the full stop.
    const bool endsInWord = lastIsWord && static_cast<std::size_t>(lastEnd) == piece.size() &&
                            lastLength >= kMinPrefixLength;
    if (i + 1 == all.size() && endsInWord) query.match += " *";
  }
  if (query.match.empty()) return std::nullopt;
  query.titleKey = titleKey(text);
  return query;
}

std::string titleKey(std::string_view title) { return fold(trimmed(title)); }

}  // namespace vantelo::core::search
