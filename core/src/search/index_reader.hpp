#pragma once
// Answers a query from an index file: exact title matches first, then the
// newest matching pages ranked by relevance (titles weigh ten times body
// text), ties by newest update. Ranking is bounded to the newest
// kRankWindow matches, so a query on a word in every page costs no more than
// one on a rare word.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "search/query_text.hpp"
#include "sqlite/sqlite_db.hpp"

namespace vantelo::core::search {

using sqlite::Database;
using sqlite::Statement;

inline constexpr std::size_t kRankWindow = 2000;
inline constexpr std::size_t kMaxSnippets = 3;

/** [start, end) in UTF-16 code units, as the interface's strings count. */
using Span = std::pair<int, int>;

struct Snippet {
  std::string text;
  std::vector<Span> matches;
  /** The block holding the text (empty text and -1 for none). */
  std::string blockId;
  int blockIndex = -1;
};

struct Found {
  std::string pageId;
  std::string title;
  std::string parentId;
  std::string updatedAt;
  std::vector<Span> titleMatches;
  std::vector<Snippet> snippets;
};

struct Findings {
  std::vector<Found> results;
  /** Matching pages, counted up to kRankWindow. */
  std::size_t total = 0;
  /** More than kRankWindow pages match. */
  bool totalCapped = false;
};

/**
 * The best `limit` matches. `folderIds`, when given, keeps pages directly in
 * one of those folders. Throws SqliteError (interrupted() when the reader's
 * progress handler stopped it).
 */
Findings findPages(Database& reader, const QueryText& query,
                   const std::optional<std::vector<std::string>>& folderIds, std::size_t limit);

}  // namespace vantelo::core::search
