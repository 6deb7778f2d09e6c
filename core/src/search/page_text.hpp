#pragma once
// The searchable text of a page file: every text leaf under each block's
// `data` and `children`, in reading order, one leaf a line. Class names,
// props and styles are left out: they are not what the user wrote.

#include <boost/json.hpp>
#include <cstddef>
#include <string>
#include <vector>

namespace vantelo::core::search {

/** At most this much text is taken from one page, so a page of base64 cannot stall indexing. */
inline constexpr std::size_t kMaxPageTextBytes = 1 << 20;

struct BlockStart {
  /** Byte offset in the body where the block's text begins. */
  std::size_t offset = 0;
  std::string blockId;
  /** Position among the content root's children, text children counted. */
  int index = -1;
};

struct PageText {
  std::string body;
  /** One entry per block holding text, in body order. */
  std::vector<BlockStart> blocks;
};

/** From a page file record ({version, page: {content}}); empty for anything else. */
PageText extractPageText(const boost::json::value& pageFile, std::size_t limit = kMaxPageTextBytes);

/** The block whose text holds byte `offset` of the body, or an empty one. */
BlockStart blockAt(const std::vector<BlockStart>& blocks, std::size_t offset);

}  // namespace vantelo::core::search
