#pragma once
// Turns what the user typed into an FTS5 query. The user's text is never FTS5
// syntax: every whitespace-separated piece becomes a quoted phrase (quotes
// doubled), so `"`, `*`, `AND`, `NEAR`, `-` and parentheses are plain text.
// The last piece is searched as a prefix when it ends in a word, for results
// as one types.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantelo::core::search {

/** Longer queries are cut here (at a character boundary): no one types more, and it bounds the
 * work. */
inline constexpr std::size_t kMaxQueryBytes = 1024;

/**
 * A last word shorter than this is searched as the whole word: a prefix of one
 * or two letters reaches most of the vocabulary and would cost as much as
 * reading the whole index on every keystroke.
 */
inline constexpr std::size_t kMinPrefixLength = 3;

struct QueryText {
  /** The FTS5 MATCH expression. */
  std::string match;
  /** The whole query folded, compared with folded titles for exact title matches. */
  std::string titleKey;
};

/** Nothing when the text holds nothing searchable (empty, only spaces or punctuation). */
std::optional<QueryText> buildQuery(std::string_view userText);

/** The folded form a title is compared under (trimmed of surrounding spaces). */
std::string titleKey(std::string_view title);

}  // namespace vantelo::core::search
