/*
 * Turns a page file's JSON into one text body plus the offset where each block's text begins.
 * extractPageText goes through content.children and opens a block entry for each child. It then
 * hands the child to collectBlock, which walks it with an explicit stack and feeds each string to
 * a TextCollector. The collector joins leaves with newlines, caps the body at `limit` bytes on a
 * UTF-8 boundary, and blanks control bytes 1 to 8. Its take drops block entries that ended up with
 * no text. blockAt maps a body offset back to its block by binary search.
 */
#include "search/page_text.hpp"

#include <algorithm>
#include <string_view>

namespace vantelo::core::search {

namespace {

// Null both for a value that is not an object and for a missing key.
const boost::json::value* field(const boost::json::value& value, std::string_view key) {
  const auto* record = value.if_object();
  return record != nullptr ? record->if_contains(key) : nullptr;
}

/** Cuts `text` to at most `bytes` without splitting a UTF-8 sequence. */
std::string_view cutAt(std::string_view text, std::size_t bytes) {
  // Bytes of the form 10xxxxxx continue a sequence, so the cut moves back to a lead byte. Example:
  // "aé" is 61 C3 A9; a cut at 2 finds A9 at text[2], steps back to 1 and returns "a".
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

class TextCollector {
 public:
  explicit TextCollector(std::size_t limit) : limit_(limit) {}

  // The newline separators count toward the limit along with the leaf text.
  bool full() const { return text_.body.size() >= limit_; }

  // The offset is taken before addLeaf adds its separator, so every block after the first starts
  // at the '\n' in front of its first leaf.
  void beginBlock(std::string blockId, int index) {
    text_.blocks.push_back({text_.body.size(), std::move(blockId), index});
  }

  void addLeaf(std::string_view leaf) {
    // Skipping empty leaves keeps blank lines out of the body.
    if (leaf.empty() || full()) return;
    if (!text_.body.empty()) text_.body += '\n';
    // The room left after the separator, which can be 0 and leave only the newline added. The min
    // keeps the subtraction from going below zero.
    const auto kept = cutAt(leaf, limit_ - std::min(limit_, text_.body.size()));
    const auto from = text_.body.size();
    text_.body += kept;
    // The control characters that mark matches in highlighted text never come from a page.
    std::replace_if(
        text_.body.begin() + static_cast<std::ptrdiff_t>(from), text_.body.end(),
        [](char c) { return c > 0 && c < 0x09; }, ' ');
  }

  // Example: entries at offsets 0, 5, 5 and 9 with a body of 9 bytes. The first entry at 5 is
  // replaced by the second, and the one at 9, past the end, is dropped, leaving 0 and 5. Only the
  // last entry is checked against the body's end.
  PageText take() {
    // Blocks that added no text point past their neighbours' text; drop them.
    std::vector<BlockStart> kept;
    for (auto& block : text_.blocks) {
      if (!kept.empty() && kept.back().offset == block.offset) kept.pop_back();
      kept.push_back(std::move(block));
    }
    if (!kept.empty() && kept.back().offset >= text_.body.size()) kept.pop_back();
    text_.blocks = std::move(kept);
    return std::move(text_);
  }

 private:
  std::size_t limit_;
  PageText text_;
};

/**
 * Pre-order walk of one block with an explicit stack, so a deeply nested tree
 * cannot exhaust the thread's stack: a node's `data` leaves, then its children.
 */
void collectBlock(const boost::json::value& block, TextCollector& out) {
  // isNode is true for the block and for entries of a `children` array; values reached under
  // `data` are not nodes.
  struct Pending {
    const boost::json::value* value;
    bool isNode;
  };
  std::vector<Pending> pending{{&block, true}};
  // The walk ends as soon as the collector is full, even with entries still pending.
  while (!pending.empty() && !out.full()) {
    const auto [value, isNode] = pending.back();
    pending.pop_back();
    // A string node containing "${" is skipped; strings found under `data` are always added.
    if (const auto* text = value->if_string()) {
      // A text child holding an expression ("${data.content}") is the
      // block's template; the text it shows is under `data`.
      const bool templateText = isNode && text->find("${") != boost::json::string::npos;
      if (!templateText) out.addLeaf(*text);
      continue;
    }
    if (isNode) {
      const auto* children = field(*value, "children");
      if (children != nullptr && children->is_array()) {
        const auto& list = children->get_array();
        // Children are pushed in reverse and `data` last, so `data` pops first and the children
        // follow in document order.
        for (auto child = list.rbegin(); child != list.rend(); ++child) {
          pending.push_back({&*child, true});
        }
      }
      if (const auto* data = field(*value, "data")) pending.push_back({data, false});
      continue;
    }
    if (const auto* list = value->if_array()) {
      for (auto item = list->rbegin(); item != list->rend(); ++item) {
        pending.push_back({&*item, false});
      }
    } else if (const auto* record = value->if_object()) {
      // Object members are pushed in reverse so they pop in the object's own member order.
      std::vector<const boost::json::value*> items;
      for (const auto& item : *record) items.push_back(&item.value());
      for (auto item = items.rbegin(); item != items.rend(); ++item) {
        pending.push_back({*item, false});
      }
    }
  }
}

}  // namespace

// index counts every child, strings included, while position counts only non-string children for
// the fallback id. Example: ["hi", {no id}, {id "x"}] gives blocks ("", 0), ("block-0", 1) and
// ("x", 2). Anything without page.content.children yields an empty PageText.
PageText extractPageText(const boost::json::value& pageFile, std::size_t limit) {
  TextCollector out(limit);
  const auto* page = field(pageFile, "page");
  const auto* content = page != nullptr ? field(*page, "content") : nullptr;
  const auto* children = content != nullptr ? field(*content, "children") : nullptr;
  if (children == nullptr || !children->is_array()) return out.take();
  std::size_t position = 0;
  int index = -1;
  for (const auto& child : children->get_array()) {
    ++index;
    if (out.full()) break;
    if (const auto* text = child.if_string()) {
      out.beginBlock({}, index);
      out.addLeaf(*text);
      continue;
    }
    const auto* id = field(child, "id");
    out.beginBlock(id != nullptr && id->is_string() ? std::string(id->get_string())
                                                    : "block-" + std::to_string(position),
                   index);
    ++position;
    collectBlock(child, out);
  }
  return out.take();
}

// upper_bound finds the first block starting after `offset`, and the one before it holds the
// offset. Example: blocks at 0 and 12 give the 12 block for offset 12 and the 0 block for offset
// 11. An offset before the first block gives an empty BlockStart with index -1. The blocks must be
// in offset order.
BlockStart blockAt(const std::vector<BlockStart>& blocks, std::size_t offset) {
  const auto after =
      std::upper_bound(blocks.begin(), blocks.end(), offset,
                       [](std::size_t at, const BlockStart& block) { return at < block.offset; });
  return after == blocks.begin() ? BlockStart{} : *std::prev(after);
}

}  // namespace vantelo::core::search
