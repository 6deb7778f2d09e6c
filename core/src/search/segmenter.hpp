#pragma once
// How text becomes search tokens, shared by the index's tokenizer and the
// query builder so both cut text the same way.
//
// In runs of Chinese, Japanese or Korean characters every character is a
// token, and in documents the two-character token starting there is emitted
// at the same position: most words there are two characters and have no
// spaces around them, and single characters stay findable. A query run of
// two or more characters becomes its two-character tokens followed by its
// last character, so it lines up with the document's positions and a word
// split by punctuation (无，法) is not found as 无法. Everywhere else a token
// is a run of letters, digits and marks, folded for case and compatibility
// forms (NFKC casefold: "Ｆｉｌｅ" and "FILE" both become "file").

#include <functional>
#include <string>
#include <string_view>

namespace vantelo::core::search {

enum class SegmentMode { document, query };

struct Token {
  std::string text;
  /** Byte offsets of the token's source in the input. */
  int start = 0;
  int end = 0;
  /** At the same position as the token before it. */
  bool colocated = false;
  /** Cut from a run of Chinese, Japanese or Korean characters. */
  bool cjk = false;
};

/** Calls `emit` for each token in order; stops early when `emit` returns false. */
void segment(std::string_view text, SegmentMode mode,
             const std::function<bool(const Token&)>& emit);

/** NFKC casefold of a piece of text (the same folding tokens get). */
std::string fold(std::string_view text);

}  // namespace vantelo::core::search
