/*
 * Answers one query in several SQL steps. exactTitles finds pages whose title_key equals the
 * query's. newestMatches takes the highest-rowid FTS matches with their bm25 rank. findPages caps
 * and sorts the FTS matches, puts the exact titles ahead, removes duplicates by rowid, cuts the
 * list to the limit, and calls describe for each rowid to build titles, highlight spans and
 * snippets. A folder filter, when given, is bound to ?2 as a JSON array and expanded with
 * json_each.
 */
#include "search/index_reader.hpp"

#include <algorithm>
#include <boost/json.hpp>
#include <unordered_set>

#include "search/snippets.hpp"

namespace vantelo::core::search {

namespace {

// Pages up to this size are highlighted whole, so every match can give a
// snippet; longer ones get FTS5's best snippet only.
constexpr std::int64_t kWholeHighlightChars = 32 * 1024;

// rank is bm25's score, where lower means more relevant; exact-title hits carry 0 because they are
// never ranked.
struct Hit {
  std::int64_t rowid;
  double rank;
  std::string updatedAt;
};

// Returns nothing when no folders are given, leaving the query unfiltered. Otherwise it restricts
// `column` to rows whose parent_id is one of the folder ids bound to ?2.
std::string folderFilter(const std::optional<std::vector<std::string>>& folderIds,
                         std::string_view column) {
  if (!folderIds) return {};
  return " AND " + std::string(column) +
         " IN (SELECT rowid FROM page_text WHERE parent_id IN (SELECT value FROM json_each(?2)))";
}

// For example, ids f1 and f2 become ["f1","f2"], which json_each turns back into one row per id;
// boost.json handles the quoting.
std::string folderList(const std::vector<std::string>& folderIds) {
  boost::json::array list;
  for (const auto& id : folderIds) list.emplace_back(id);
  return boost::json::serialize(list);
}

void bindFolders(Statement& statement, const std::optional<std::vector<std::string>>& folderIds) {
  if (folderIds) statement.bind(2, folderList(*folderIds));
}

// At most 100 exact-title pages, newest update first; title_key must be computed the same way as
// the titleKey that apply stores.
std::vector<Hit> exactTitles(Database& reader, const QueryText& query,
                             const std::optional<std::vector<std::string>>& folderIds) {
  Statement rows(reader.handle(), "SELECT rowid, updated_at FROM page_text WHERE title_key = ?1" +
                                      folderFilter(folderIds, "rowid") +
                                      " ORDER BY updated_at DESC LIMIT 100");
  rows.bind(1, query.titleKey);
  bindFolders(rows, folderIds);
  std::vector<Hit> hits;
  while (rows.step()) hits.push_back({rows.integer(0), 0, std::string(rows.text(1))});
  return hits;
}

// Takes kRankWindow + 1 (2001) rows by rowid, newest first. The one extra row only shows that the
// window overflowed. Title matches weigh 10 against 1 for body matches in bm25.
std::vector<Hit> newestMatches(Database& reader, const QueryText& query,
                               const std::optional<std::vector<std::string>>& folderIds) {
  Statement rows(reader.handle(),
                 "SELECT rowid, bm25(fts, 10.0, 1.0), "
                 "(SELECT updated_at FROM page_text WHERE page_text.rowid = fts.rowid) "
                 "FROM fts WHERE fts MATCH ?1" +
                     folderFilter(folderIds, "rowid") + " ORDER BY rowid DESC LIMIT " +
                     std::to_string(kRankWindow + 1));
  rows.bind(1, query.match);
  bindFolders(rows, folderIds);
  std::vector<Hit> hits;
  while (rows.step()) hits.push_back({rows.integer(0), rows.real(1), std::string(rows.text(2))});
  return hits;
}

// Stops at the first line without two tabs. Example: "12\t2\tb" gives offset 12, id "b" (the rest
// after the second tab) and index 2.
std::vector<BlockStart> decodeBlocks(std::string_view encoded) {
  std::vector<BlockStart> blocks;
  // One "offset TAB index TAB id" line per block, as IndexFile writes them.
  while (!encoded.empty()) {
    // On the last line, which has no newline, find gives npos, and min turns that into the rest of
    // the string.
    const auto end = std::min(encoded.find('\n'), encoded.size());
    const auto line = encoded.substr(0, end);
    encoded.remove_prefix(std::min(end + 1, encoded.size()));
    const auto first = line.find('\t');
    const auto second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos) break;
    blocks.push_back({std::stoull(std::string(line.substr(0, first))),
                      std::string(line.substr(second + 1)),
                      std::stoi(std::string(line.substr(first + 1, second - first - 1)))});
  }
  return blocks;
}

// Fetches one page together with its FTS match. Titles are always highlighted whole, with char(1)
// and char(2) around each match. A body of at most 32768 characters (SQLite's length counts
// characters) is highlighted whole. A longer body gets a 40-token snippet; column 6 tells which
// case applies. The snippet uses an empty ellipsis, so its text with the marks removed is a
// literal substring of the body.
Found describe(Database& reader, const QueryText& query, std::int64_t rowid) {
  Statement row(reader.handle(),
                "SELECT page_text.page_id, page_text.title, page_text.parent_id, "
                "page_text.updated_at, page_text.blocks, highlight(fts, 0, char(1), char(2)), "
                "length(page_text.body) <= ?3, "
                "CASE WHEN length(page_text.body) <= ?3 THEN highlight(fts, 1, char(1), char(2)) "
                "ELSE snippet(fts, 1, char(1), char(2), '', 40) END, page_text.body "
                "FROM fts JOIN page_text ON page_text.rowid = fts.rowid "
                "WHERE fts MATCH ?1 AND fts.rowid = ?2");
  row.bind(1, query.match).bind(2, rowid).bind(3, kWholeHighlightChars);
  Found found;
  if (!row.step()) {
    // An exact title match the phrase query does not reach (a title of
    // punctuation only cannot be, but stay safe): show it without snippets.
    Statement plain(reader.handle(),
                    "SELECT page_id, title, parent_id, updated_at FROM page_text WHERE rowid = ?1");
    plain.bind(1, rowid);
    if (plain.step()) {
      found = {std::string(plain.text(0)),
               std::string(plain.text(1)),
               std::string(plain.text(2)),
               std::string(plain.text(3)),
               {},
               {}};
    }
    return found;
  }
  found.pageId = row.text(0);
  found.title = row.text(1);
  found.parentId = row.text(2);
  found.updatedAt = row.text(3);
  // unmark strips the char(1)/char(2) marks, and utf16Spans turns their positions into UTF-16
  // spans.
  found.titleMatches = utf16Spans(unmark(row.text(5)));
  const auto blocks = decodeBlocks(row.text(4));
  const auto body = unmark(row.text(7));
  std::size_t base = 0;
  // A whole highlight starts at body offset 0. A snippet's offset is found by searching the body
  // for its unmarked text, and the first occurrence is used. If the text is not found, the snippet
  // is placed at 0.
  if (row.integer(6) == 0) {
    // A snippet of a long page: find where it sits to name its block.
    const auto at = row.text(8).find(body.text);
    base = at == std::string_view::npos ? 0 : at;
  }
  found.snippets = cutSnippets(body, blocks, base);
  return found;
}

}  // namespace

// Each step runs on the caller's reader connection, so a SQLite error or interruption in any query
// propagates as an exception.
Findings findPages(Database& reader, const QueryText& query,
                   const std::optional<std::vector<std::string>>& folderIds, std::size_t limit) {
  auto exact = exactTitles(reader, query, folderIds);
  auto window = newestMatches(reader, query, folderIds);
  Findings findings;
  // With 2001 rows returned, totalCapped is set and the window is cut to 2000.
  findings.totalCapped = window.size() > kRankWindow;
  if (findings.totalCapped) window.resize(kRankWindow);
  // Best bm25 first; equal ranks fall back to the later updatedAt string. Hits equal on both keep
  // their newest-rowid-first order because the sort is stable.
  std::stable_sort(window.begin(), window.end(), [](const Hit& a, const Hit& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.updatedAt > b.updatedAt;
  });
  std::unordered_set<std::int64_t> seen;
  std::vector<std::int64_t> order;
  // Exact titles come first; a page also found by FTS keeps its exact-title place and is not
  // listed twice.
  for (const auto* list : {&exact, &window}) {
    for (const auto& hit : *list) {
      if (seen.insert(hit.rowid).second) order.push_back(hit.rowid);
    }
  }
  // order may hold up to 100 exact titles beyond the window. For example, 2000 window hits plus 5
  // exact titles not among them give 2005 rowids but a total of 2000.
  findings.total = std::min(order.size(), kRankWindow);
  if (order.size() > limit) order.resize(limit);
  for (const auto rowid : order) {
    auto found = describe(reader, query, rowid);
    // A rowid whose row no longer exists comes back with an empty pageId and is left out, so
    // results can be fewer than limit.
    if (!found.pageId.empty()) findings.results.push_back(std::move(found));
  }
  return findings;
}

}  // namespace vantelo::core::search
