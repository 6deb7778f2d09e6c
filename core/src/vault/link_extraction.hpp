#pragma once
// The links a page's content tree holds: link nodes and "page:" link formats
// of text nodes. The interface keeps its own implementation of the same rules;
// both are tested against one shared table of cases.

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantelo::core::links {

struct Link {
  std::string id;
  std::string targetPageId;
  std::optional<std::string> targetBlockId;
  std::string sourceBlockId;
  std::string createdAt;
  /** False when the node carries no `meta.createdAt` and `createdAt` is the time of extraction. */
  bool createdAtFromNode = false;
};

std::vector<Link> extractLinks(const boost::json::value& content, std::string_view sourcePageId);

/** A link as `extractLinks` hands it to the interface. */
boost::json::object toJson(const Link& link);

/**
 * The preview of every node with a non-empty `data.content`, by node id: the
 * first 100 characters (UTF-16 code units, as the interface counts them); a
 * later node with the same id replaces an earlier one.
 */
std::unordered_map<std::string, std::string> blockPreviews(const boost::json::value& content);

}  // namespace vantelo::core::links
