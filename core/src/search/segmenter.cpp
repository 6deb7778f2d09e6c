/*
 * Splits UTF-8 text into folded tokens for both indexing and queries. segment walks code points
 * and classifies each as separator, CJK or word part. Word characters build a byte range that is
 * folded into one token; CJK characters build a run that emitCjkRun turns into single and paired
 * tokens by mode. A change of kind flushes the other pending kind, so tokens come out in text
 * order, and a false return from emit stops everything.
 */
#include "search/segmenter.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <vector>

namespace vantelo::core::search {

namespace {

struct CodePoint {
  UChar32 value;
  int start;
  int end;
};

bool isCjk(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  // A failed script lookup counts as not CJK, even when the returned script matches.
  switch (uscript_getScript(c, &status)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO:
      return U_SUCCESS(status);
    default:
      return false;
  }
}

bool isWordPart(UChar32 c) {
  if (u_isalnum(c)) return true;
  const auto type = u_charType(c);
  // Combining marks count as word parts, so a letter followed by its accent mark stays in one
  // token.
  return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

enum class Kind { separator, cjk, word };

Kind kindOf(UChar32 c) {
  // ASCII is classified without ICU; only letters and digits are word characters, so _ and ' split
  // words.
  if (c < 0x80) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return alnum ? Kind::word : Kind::separator;
  }
  // Negative values come from U8_NEXT on malformed bytes and separate tokens.
  if (c < 0) return Kind::separator;
  if (isCjk(c)) return Kind::cjk;
  return isWordPart(c) ? Kind::word : Kind::separator;
}

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

/** The folded form; unified ideographs and lower-case ASCII are their own. */
std::string foldPiece(std::string_view piece) {
  // ASCII-only pieces skip ICU, since lower-casing is all NFKC casefold does to them.
  if (isAscii(piece)) {
    std::string lower(piece);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
  }
  return fold(piece);
}

bool emitCjkRun(std::string_view text, const std::vector<CodePoint>& run, SegmentMode mode,
                const std::function<bool(const Token&)>& emit) {
  const auto piece = [&](std::size_t first, std::size_t count) {
    const int start = run[first].start;
    const int end = run[first + count - 1].end;
    return Token{foldPiece(text.substr(start, end - start)), start, end, false, true};
  };
  const std::size_t n = run.size();
  if (mode == SegmentMode::query) {
    // For 无法们 query mode emits 无法, 法们, 们, while document mode emits 无, 无法 (colocated), 法, 法们
    // (colocated), 们; a one-character run gives just that character.
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (!emit(piece(i, 2))) return false;
    }
    return emit(piece(n - 1, 1));
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!emit(piece(i, 1))) return false;
    if (i + 1 < n) {
      Token pair = piece(i, 2);
      pair.colocated = true;
      if (!emit(pair)) return false;
    }
  }
  return true;
}

}  // namespace

std::string fold(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const auto* normalizer = icu::Normalizer2::getNFKCCasefoldInstance(status);
  // On a normalizer failure the text is returned unfolded rather than lost.
  if (U_FAILURE(status)) return std::string(text);
  const auto folded = normalizer->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                                text.data(), static_cast<int32_t>(text.size()))),
                                            status);
  if (U_FAILURE(status)) return std::string(text);
  std::string out;
  folded.toUTF8String(out);
  return out;
}

void segment(std::string_view text, SegmentMode mode,
             const std::function<bool(const Token&)>& emit) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::vector<CodePoint> cjkRun;
  int wordStart = -1;
  int wordEnd = -1;
  const auto flushWord = [&] {
    if (wordStart < 0) return true;
    // An empty fold yields no token but does not stop segmentation.
    Token token{foldPiece(text.substr(wordStart, wordEnd - wordStart)), wordStart, wordEnd, false};
    wordStart = -1;
    return token.text.empty() || emit(token);
  };
  const auto flushCjk = [&] {
    if (cjkRun.empty()) return true;
    const bool going = emitCjkRun(text, cjkRun, mode, emit);
    cjkRun.clear();
    return going;
  };
  int32_t offset = 0;
  while (offset < length) {
    const int start = offset;
    UChar32 c = 0;
    U8_NEXT(bytes, offset, length, c);
    switch (kindOf(c)) {
      case Kind::cjk:
        // Each kind change flushes the other pending kind first, so ab中文 gives ab before the CJK
        // tokens.
        if (!flushWord()) return;
        cjkRun.push_back({c, start, offset});
        break;
      case Kind::word:
        if (!flushCjk()) return;
        if (wordStart < 0) wordStart = start;
        wordEnd = offset;
        break;
      case Kind::separator:
        if (!flushWord() || !flushCjk()) return;
        break;
    }
  }
  // Flushes whatever the text ended in; a stop from the word flush skips the CJK flush.
  if (flushWord()) flushCjk();
}

}  // namespace vantelo::core::search
