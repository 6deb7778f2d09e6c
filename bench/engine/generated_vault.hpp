#pragma once
// A vault written straight to disk for the benchmarks: `pages` page entries,
// a tenth as many folders in a tree, a hundredth as many trash items, and two
// links from every page (so twice as many backlinks in the link index).
// Only the first `pageFiles` pages get a page file: the others are never
// opened by the benchmarks.

#include <boost/json/value.hpp>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vantelo::bench {

struct GeneratedVault {
  std::filesystem::path path;
  std::size_t pages = 0;
  std::size_t folders = 0;
  std::size_t links = 0;
  std::size_t manifestBytes = 0;

  std::string pageId(std::size_t index) const;
  /** Content of a page file linking to two pages; `variant` changes the second target. */
  boost::json::value content(std::size_t page, int variant) const;
  /** The pages `content(page, variant)` links to. */
  std::vector<std::string> linkTargets(std::size_t page, int variant) const;
};

GeneratedVault generateVault(const std::filesystem::path& path, std::size_t pages,
                             std::size_t pageFiles);

}  // namespace vantelo::bench
