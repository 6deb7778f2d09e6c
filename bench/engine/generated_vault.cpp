/*
 * Writes a vault straight to disk that each run reproduces exactly, and gives the benchmarks the
 * ids, contents and link targets it used. Ids come from a kind and an index alone, so pageId,
 * linkTargets and content can rebuild any page without reading files. generateVault builds the
 * manifest's folder tree, page entries, trash and link index in memory and writes it atomically.
 * It then writes page files whose variant-0 content links to the same targets the link index
 * records.
 */
#include "generated_vault.hpp"

#include <boost/json.hpp>
#include <cstdio>

#include "vantelo/fs/posix_file_system.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::bench {

namespace {

// One fixed timestamp for every createdAt, updatedAt and deletedAt field, so each run writes the
// same bytes.
constexpr const char* kCreatedAt = "2026-01-15T09:30:00.000Z";
constexpr const char* kSentence =
    "A paragraph of ordinary note text, long enough to stand for what people write in a page. ";

/** UUID-shaped ids, distinct per kind and index, the same on every run. */
std::string makeId(unsigned kind, std::size_t index) {
  char id[40];
  std::snprintf(id, sizeof id, "%08zx-%04x-4000-8000-%012llx", index, kind,
                static_cast<unsigned long long>(index * 2654435761u % 0xFFFFFFFFFFFFull));
  return id;
}

std::string folderId(std::size_t index) { return makeId(0x2000, index); }

// Text of each page's block b1. The backlink previews reuse it, so the link index agrees with the
// page content.
std::string linkSentence(std::size_t page) {
  return "Page " + std::to_string(page) + " refers to two other pages in this sentence.";
}

// One link-index entry naming `source` as the page that links, with its title, block b1 and that
// block's sentence.
boost::json::object backlink(const GeneratedVault& vault, std::size_t source) {
  return {{"sourcePageId", vault.pageId(source)},
          {"sourcePageTitle", "Page " + std::to_string(source)},
          {"sourceBlockId", "b1-" + std::to_string(source)},
          {"sourceBlockPreview", linkSentence(source)},
          {"createdAt", kCreatedAt}};
}

}  // namespace

std::string GeneratedVault::pageId(std::size_t index) const { return makeId(0x1000, index); }

// Both targets are fixed functions of the page index modulo pages, and only the second depends on
// variant. For page 2 of 10,000 pages the first target is 15, and the second is 31 for variant 0
// and 37 otherwise.
std::vector<std::string> GeneratedVault::linkTargets(std::size_t page, int variant) const {
  const std::size_t second = variant == 0 ? (page * 13 + 5) % pages : (page * 17 + 3) % pages;
  return {pageId((page * 7 + 1) % pages), pageId(second)};
}

// A title input, block b1 carrying the two links as format ranges, then eight filler paragraphs.
// Block ids end in the page index so they differ between pages.
boost::json::value GeneratedVault::content(std::size_t page, int variant) const {
  const auto targets = linkTargets(page, variant);
  const std::string suffix = std::to_string(page);
  boost::json::array children;
  children.push_back({{"element", "input"},
                      {"id", "title-" + suffix},
                      {"props", {{"className", "text-3xl font-bold w-full"}}},
                      {"data", {{"value", "Page " + suffix}}}});
  children.push_back(
      {{"element", "text"},
       {"id", "b1-" + suffix},
       {"data",
        {{"content", linkSentence(page)},
         {"formats",
          {{{"type", "link"}, {"value", "page:" + targets[0]}, {"start", 0}, {"end", 4}},
           {{"type", "bold"}, {"start", 5}, {"end", 9}},
           {{"type", "link"},
            {"value", "page:" + targets[1] + "#b1"},
            {"start", 10},
            {"end", 14}}}}}},
       {"meta", {{"createdAt", kCreatedAt}}}});
  for (int paragraph = 0; paragraph < 8; ++paragraph) {
    children.push_back({{"element", "text"},
                        {"id", "p" + std::to_string(paragraph) + "-" + suffix},
                        {"props", {{"className", "text-base leading-7"}}},
                        {"data", {{"content", kSentence}, {"formats", boost::json::array()}}}});
  }
  return {{"element", "div"},
          {"id", "root-" + suffix},
          {"props", {{"className", "flex flex-col gap-2 p-4"}}},
          {"children", std::move(children)}};
}

GeneratedVault generateVault(const std::filesystem::path& path, std::size_t pages,
                             std::size_t pageFiles) {
  // A tenth as many folders and two links per page. manifestBytes is filled in once the manifest
  // is serialised.
  GeneratedVault vault{path, pages, pages / 10, pages * 2, 0};
  const auto fileSystem = fs::makePosixFileSystem();
  // Deletes anything already at path, so each generation starts from an empty folder.
  std::filesystem::remove_all(path);
  fileSystem->createDirectories(path / ".vantelo");

  boost::json::array folders;
  for (std::size_t i = 0; i < vault.folders; ++i) {
    boost::json::object folder{{"id", folderId(i)}, {"name", "Folder " + std::to_string(i)}};
    // Folders 0–9 are roots. Folder i from 10 on hangs under folder i/10−1 (25 under 1), which
    // always has a smaller index, so every parent comes before its children in the array.
    if (i >= 10) folder["parentId"] = folderId(i / 10 - 1);
    folder["sortIndex"] = static_cast<double>(i);
    folder["createdAt"] = kCreatedAt;
    folder["updatedAt"] = kCreatedAt;
    folders.push_back(std::move(folder));
  }

  const auto pageEntry = [&](std::size_t i) {
    boost::json::object entry{{"id", vault.pageId(i)},
                              {"title", "Page " + std::to_string(i)},
                              {"filename", vault.pageId(i) + ".json"},
                              {"icon", "FileText"}};
    // Every fifth page stays at the top level and the rest go into folder i % folders. This needs
    // at least 10 pages so that folders isn't zero.
    if (i % 5 != 0) entry["parentId"] = folderId(i % vault.folders);
    entry["sortIndex"] = static_cast<double>(i) + 0.5;
    entry["createdAt"] = kCreatedAt;
    entry["updatedAt"] = kCreatedAt;
    return entry;
  };
  boost::json::array pageEntries;
  boost::json::array trash;
  // Trash items take the indices after the live pages: with 10,000 pages they are 10,000 to
  // 10,099. They have the same entry shape but ids that are absent from pages.
  const std::size_t trashed = pages / 100;
  for (std::size_t i = 0; i < pages + trashed; ++i) {
    if (i < pages) {
      pageEntries.push_back(pageEntry(i));
      continue;
    }
    boost::json::object item{{"id", makeId(0x3000, i)}, {"type", "page"}};
    item["originalData"] = pageEntry(i);
    // originalParentId is set only when the entry has a parent, so items whose index is divisible
    // by 5 carry none.
    if (const auto* parent = item["originalData"].as_object().if_contains("parentId")) {
      item["originalParentId"] = *parent;
    }
    item["deletedAt"] = kCreatedAt;
    trash.push_back(std::move(item));
  }

  boost::json::object linkIndex;
  for (std::size_t source = 0; source < pages; ++source) {
    // Backlinks follow the variant-0 targets, the same content the page files get below.
    for (const auto& target : vault.linkTargets(source, 0)) {
      auto& list = linkIndex[target];
      // operator[] inserts null for a new target, which becomes an array before the first push.
      if (list.is_null()) list = boost::json::array();
      list.as_array().push_back(backlink(vault, source));
    }
  }

  const boost::json::object manifest{{"version", "1.0.0"},
                                     {"vault",
                                      {{"id", makeId(0x4000, 0)},
                                       {"name", "Benchmark vault"},
                                       {"createdAt", kCreatedAt},
                                       {"updatedAt", kCreatedAt}}},
                                     {"pages", std::move(pageEntries)},
                                     {"folders", std::move(folders)},
                                     {"trash", std::move(trash)},
                                     {"linkIndex", std::move(linkIndex)}};
  const std::string manifestText = json::stringify(manifest);
  vault.manifestBytes = manifestText.size();
  fileSystem->writeFileAtomic(path / ".vantelo" / "vault.json", manifestText);

  // Only the first pageFiles pages get a file, capped at pages.
  for (std::size_t i = 0; i < std::min(pageFiles, pages); ++i) {
    const boost::json::object pageFile{{"version", "1.0.0"},
                                       {"page",
                                        {{"id", vault.pageId(i)},
                                         {"title", "Page " + std::to_string(i)},
                                         {"createdAt", kCreatedAt},
                                         {"updatedAt", kCreatedAt},
                                         {"content", vault.content(i, 0)}}}};
    fileSystem->writeFileAtomic(path / (vault.pageId(i) + ".json"), json::stringify(pageFile));
  }
  return vault;
}

}  // namespace vantelo::bench
