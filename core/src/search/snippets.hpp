#pragma once
// Cuts up to three short snippets around the matches of a highlighted text
// (matches wrapped in \x01 … \x02, which page text never holds).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/index_reader.hpp"
#include "search/page_text.hpp"

namespace vantelo::core::search {

struct Marked {
  std::string text;
  /** Byte ranges of the matches in `text`, adjacent ones merged. */
  std::vector<std::pair<std::size_t, std::size_t>> matches;
};

Marked unmark(std::string_view highlighted);

/** UTF-16 code units in `text` (UTF-8). */
int utf16Length(std::string_view text);

/** The spans of `marked`'s matches in UTF-16 code units. */
std::vector<Span> utf16Spans(const Marked& marked);

/**
 * Up to kMaxSnippets snippets, each within one line of the text, around the
 * first matches not already shown. `baseOffset` is where `marked` starts in
 * the page body (for the block look-up).
 */
std::vector<Snippet> cutSnippets(const Marked& marked, const std::vector<BlockStart>& blocks,
                                 std::size_t baseOffset);

}  // namespace vantelo::core::search
