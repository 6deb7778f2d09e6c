/*
 * Finds the links in a page's JSON content tree and cuts block previews. extractLinks walks every
 * node once and builds each node's id and creation time with nodeFacts. It hands link nodes to
 * linkNodeLinks and text nodes to textFormatLinks, which append Link records to one shared vector
 * in walk order. blockPreviews walks the same tree separately and trims each node's data.content
 * with cutToCodeUnits, so lengths match the interface's own counting.
 */
#include "vault/link_extraction.hpp"

#include <algorithm>
#include <cstdint>

#include "vault/content_walk.hpp"
#include "vault/json_access.hpp"
#include "vault/timestamps.hpp"

namespace vantelo::core::links {

namespace {

constexpr std::size_t kPreviewCodeUnits = 100;
// A format value counts as a page link only with this prefix; after it comes the target page id,
// optionally followed by '#' and a block id.
constexpr std::string_view kPagePrefix = "page:";

struct NodeFacts {
  std::string id;
  std::string createdAt;
  bool createdAtFromNode;
};

// A node without an id gets an empty id; a missing or empty meta.createdAt keeps the extraction
// time `now` and leaves createdAtFromNode false.
NodeFacts nodeFacts(const boost::json::object& node, const std::string& now) {
  NodeFacts facts{std::string(textAt(node, "id").value_or("")), now, false};
  if (const auto* meta = node.if_contains("meta")) {
    const std::string_view created = textAt(*meta, "createdAt").value_or("");
    if (!created.empty()) {
      facts.createdAt = created;
      facts.createdAtFromNode = true;
    }
  }
  return facts;
}

void linkNodeLinks(const boost::json::object& data, const NodeFacts& node,
                   std::string_view sourcePageId, std::vector<Link>& out) {
  const auto target = textAt(data, "targetPageId");
  if (!target || target->empty()) return;
  Link link{std::string(sourcePageId) + "-" + node.id,
            std::string(*target),
            std::nullopt,
            node.id,
            node.createdAt,
            node.createdAtFromNode};
  // targetBlockId is copied whenever it is present as text, even when it is empty.
  if (const auto block = textAt(data, "targetBlockId")) link.targetBlockId = std::string(*block);
  out.push_back(std::move(link));
}

void textFormatLinks(const boost::json::object& data, const NodeFacts& node,
                     std::string_view sourcePageId, std::vector<Link>& out) {
  const auto* formats = data.if_contains("formats");
  if (formats == nullptr || !formats->is_array()) return;
  const auto& list = formats->get_array();
  // i counts every format entry, skipped ones included, so a link id's suffix is its position in
  // the whole formats array.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto value = textAt(list[i], "value");
    // A missing type compares unequal to "link", so that entry is skipped.
    if (textAt(list[i], "type") != "link" || !value || !value->starts_with(kPagePrefix)) continue;
    const auto rest = value->substr(kPagePrefix.size());
    const auto hash = rest.find('#');
    Link link{std::string(sourcePageId) + "-" + node.id + "-" + std::to_string(i),
              std::string(rest.substr(0, hash)),
              std::nullopt,
              node.id,
              node.createdAt,
              node.createdAtFromNode};
    // Only the text between the first and second '#' becomes the block id: "page:abc#b1#x" gives
    // target "abc" and block "b1", while "page:abc" gives no block.
    if (hash != rest.npos) {
      const auto block = rest.substr(hash + 1);
      link.targetBlockId = std::string(block.substr(0, block.find('#')));
    }
    out.push_back(std::move(link));
  }
}

// Judged from the lead byte alone; only four-byte sequences take two UTF-16 units, and a
// three-byte WTF-8 lone surrogate counts as one.
std::size_t sequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

/** Appends the high surrogate of a four-byte UTF-8 sequence as three WTF-8 bytes. */
void appendHighSurrogate(std::string& out, std::string_view sequence) {
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[i]));
  };
  // For U+1F600, point - 0x10000 is 0xF600, and shifting right by 10 gives 0x3D, so high is
  // 0xD83D, written as the bytes ED A0 BD.
  const std::uint32_t point =
      (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  const std::uint32_t high = 0xD800 + ((point - 0x10000) >> 10);
  out.push_back(static_cast<char>(0xE0 | (high >> 12)));
  out.push_back(static_cast<char>(0x80 | ((high >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (high & 0x3F)));
}

/**
 * The first `units` UTF-16 code units of UTF-8 (or WTF-8) text, cut the way
 * JavaScript's `slice` cuts: a cut through a surrogate pair keeps the high
 * surrogate alone, which the serializer writes as its `\ud8xx` escape.
 */
std::string cutToCodeUnits(std::string_view text, std::size_t units) {
  std::size_t bytes = 0;
  while (bytes < text.size() && units > 0) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[bytes]));
    // A four-byte sequence with one unit left is split: "ab😀c" cut to 3 units gives "ab" plus the
    // high surrogate, while 4 units keep the whole emoji.
    if (length == 4 && units == 1 && bytes + 4 <= text.size()) {
      std::string cut(text.substr(0, bytes));
      appendHighSurrogate(cut, text.substr(bytes, 4));
      return cut;
    }
    units -= length == 4 ? 2 : 1;
    bytes += length;
  }
  // When the last lead byte promises more bytes than remain, bytes runs past the end, so min
  // clamps the cut to the text.
  return std::string(text.substr(0, std::min(bytes, text.size())));
}

}  // namespace

std::vector<Link> extractLinks(const boost::json::value& content, std::string_view sourcePageId) {
  // now is read once, so every link without its own creation time in one call gets the same stamp.
  const std::string now = nowIsoTimestamp();
  std::vector<Link> links;
  walkNodes(content, [&](const boost::json::object& node) {
    const auto element = textAt(node, "element");
    const auto* data = node.if_contains("data");
    // Nodes without a text element or without object data are skipped; elements other than link
    // and text add nothing.
    if (!element || data == nullptr || !data->is_object()) return;
    if (*element == "link") {
      linkNodeLinks(data->get_object(), nodeFacts(node, now), sourcePageId, links);
    } else if (*element == "text") {
      textFormatLinks(data->get_object(), nodeFacts(node, now), sourcePageId, links);
    }
  });
  return links;
}

boost::json::object toJson(const Link& link) {
  boost::json::object record{{"id", link.id}, {"targetPageId", link.targetPageId}};
  if (link.targetBlockId) record["targetBlockId"] = *link.targetBlockId;
  record["sourceBlockId"] = link.sourceBlockId;
  record["createdAt"] = link.createdAt;
  return record;
}

std::unordered_map<std::string, std::string> blockPreviews(const boost::json::value& content) {
  std::unordered_map<std::string, std::string> previews;
  walkNodes(content, [&](const boost::json::object& node) {
    const auto id = textAt(node, "id");
    const auto* data = node.if_contains("data");
    const auto text = data ? textAt(*data, "content") : std::nullopt;
    if (id && text && !text->empty()) {
      previews.insert_or_assign(std::string(*id), cutToCodeUnits(*text, kPreviewCodeUnits));
    }
  });
  return previews;
}

}  // namespace vantelo::core::links
