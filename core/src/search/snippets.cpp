/*
 * Turns highlighted page text into plain text with match ranges, then cuts short snippets around
 * them. unmark strips the \x01/\x02 markers and records byte ranges. cutSnippets takes each match
 * not already shown and widens it to 20 characters before and 80 after within its line. It copies
 * the matches inside, converts them to UTF-16 spans and tags the snippet with the block holding
 * the match.
 */
#include "search/snippets.hpp"

#include <algorithm>

namespace vantelo::core::search {

namespace {

constexpr int kCharsBefore = 20;
constexpr int kCharsAfter = 80;

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/** Moves back over `count` characters from `at`, not before `floor`. */
std::size_t backChars(std::string_view text, std::size_t at, int count, std::size_t floor) {
  // Each step lands on a lead byte, so the result never falls inside a UTF-8 character.
  while (count > 0 && at > floor) {
    --at;
    while (at > floor && isContinuation(text[at])) --at;
    --count;
  }
  return at;
}

std::size_t forwardChars(std::string_view text, std::size_t at, int count, std::size_t ceiling) {
  while (count > 0 && at < ceiling) {
    ++at;
    while (at < ceiling && isContinuation(text[at])) ++at;
    --count;
  }
  return at;
}

}  // namespace

Marked unmark(std::string_view highlighted) {
  Marked out;
  out.text.reserve(highlighted.size());
  std::size_t start = 0;
  for (const char c : highlighted) {
    if (c == '\x01') {
      start = out.text.size();
    } else if (c == '\x02') {
      // A match opening where the previous one closed is merged into it, so adjacent highlights
      // form one range.
      if (!out.matches.empty() && out.matches.back().second == start) {
        out.matches.back().second = out.text.size();
      } else {
        out.matches.emplace_back(start, out.text.size());
      }
    } else {
      out.text += c;
    }
  }
  return out;
}

int utf16Length(std::string_view text) {
  int units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Lead bytes 0xF0 and up start characters outside the BMP, which take two UTF-16 units; a€😀
    // gives 1 + 1 + 2 = 4.
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::vector<Span> utf16Spans(const Marked& marked) {
  std::vector<Span> spans;
  const std::string_view text = marked.text;
  for (const auto& [start, end] : marked.matches) {
    const int from = utf16Length(text.substr(0, start));
    spans.emplace_back(from, from + utf16Length(text.substr(start, end - start)));
  }
  return spans;
}

std::vector<Snippet> cutSnippets(const Marked& marked, const std::vector<BlockStart>& blocks,
                                 std::size_t baseOffset) {
  std::vector<Snippet> snippets;
  const std::string_view text = marked.text;
  std::size_t shownUntil = 0;
  for (std::size_t i = 0; i < marked.matches.size() && snippets.size() < kMaxSnippets; ++i) {
    const auto [matchStart, matchEnd] = marked.matches[i];
    if (matchStart < shownUntil) continue;
    // Searching from matchStart - 1 makes a newline right before the match mark its line's start;
    // a match at 0 uses floor 0.
    const auto lineStart = text.rfind('\n', matchStart == 0 ? 0 : matchStart - 1);
    const std::size_t floor =
        lineStart == std::string_view::npos || matchStart == 0 ? 0 : lineStart + 1;
    const auto lineEnd = std::min(text.find('\n', matchStart), text.size());
    const auto from = backChars(text, matchStart, kCharsBefore, floor);
    // The end reaches 80 characters past the match start, or the match end when that is further,
    // but never past the line end.
    const auto to =
        std::max(forwardChars(text, matchStart, kCharsAfter, lineEnd), std::min(matchEnd, lineEnd));
    Marked piece{std::string(text.substr(from, to - from)), {}};
    // Later matches starting before the end are included, clipped to it; shownUntil then keeps
    // them from starting snippets of their own.
    for (std::size_t j = i; j < marked.matches.size() && marked.matches[j].first < to; ++j) {
      piece.matches.emplace_back(marked.matches[j].first - from,
                                 std::min(marked.matches[j].second, to) - from);
    }
    // Blocks are keyed by page-body offset, so baseOffset is added.
    const auto block = blockAt(blocks, baseOffset + matchStart);
    snippets.push_back({piece.text, utf16Spans(piece), block.blockId, block.index});
    shownUntil = to;
  }
  return snippets;
}

}  // namespace vantelo::core::search
