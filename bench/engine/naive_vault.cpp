/*
 * Keeps nothing between calls but the vault path and a file system. Every operation reads
 * .vantelo/vault.json from disk and parses it in full, and every change stringifies the whole
 * manifest and writes it back atomically. A page save also reads, edits and rewrites that page's
 * own file.
 */
#include "naive_vault.hpp"

#include <algorithm>
#include <boost/json.hpp>

#include "vantelo/fs/posix_file_system.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::bench {

namespace {

constexpr const char* kNow = "2026-02-01T12:00:00.000Z";

}  // namespace

NaiveVault::NaiveVault(std::filesystem::path vaultPath)
    : path_(std::move(vaultPath)), fileSystem_(fs::makePosixFileSystem()) {}

boost::json::object NaiveVault::readManifest() {
  return json::parse(fileSystem_->readFile(path_ / ".vantelo" / "vault.json")).as_object();
}

void NaiveVault::writeManifest(const boost::json::object& manifest) {
  fileSystem_->writeFileAtomic(path_ / ".vantelo" / "vault.json", json::stringify(manifest));
}

// Parses the manifest once per key, so each call makes three full reads, and returns the summed
// array lengths.
std::size_t NaiveVault::loadPagesFoldersAndTrash() {
  std::size_t entries = 0;
  for (const char* key : {"pages", "folders", "trash"}) {
    const auto manifest = readManifest();
    entries += manifest.at(key).as_array().size();
  }
  return entries;
}

bool NaiveVault::savePage(const std::string& pageId, const boost::json::value& content,
                          const std::vector<std::string>& linkTargets) {
  const auto pagePath = path_ / (pageId + ".json");
  auto pageFile = json::parse(fileSystem_->readFile(pagePath));
  auto& page = pageFile.as_object()["page"].as_object();
  page["content"] = content;
  page["updatedAt"] = kNow;
  fileSystem_->writeFileAtomic(pagePath, json::stringify(pageFile));

  // loadLinkIndex reads the manifest once, saveLinkIndex once more.
  auto linkIndex = readManifest()["linkIndex"].as_object();
  for (auto entry = linkIndex.begin(); entry != linkIndex.end();) {
    auto& backlinks = entry->value().as_array();
    const auto kept =
        std::remove_if(backlinks.begin(), backlinks.end(), [&](const boost::json::value& backlink) {
          return backlink.at("sourcePageId").as_string() == pageId;
        });
    backlinks.erase(kept, backlinks.end());
    // Removes every backlink from this page and drops targets left with none. stable_erase returns
    // the next entry and keeps the order of the rest.
    entry = backlinks.empty() ? linkIndex.stable_erase(entry) : entry + 1;
  }
  // Adds one new backlink per target, so a target listed twice gets two.
  for (const auto& target : linkTargets) {
    auto& list = linkIndex[target];
    if (list.is_null()) list = boost::json::array();
    list.as_array().push_back({{"sourcePageId", pageId},
                               {"sourcePageTitle", page["title"]},
                               {"sourceBlockId", "b1"},
                               {"sourceBlockPreview", ""},
                               {"createdAt", kNow}});
  }
  auto manifest = readManifest();
  manifest["linkIndex"] = std::move(linkIndex);
  writeManifest(manifest);
  return true;
}

bool NaiveVault::movePageToTrash(const std::string& pageId) {
  auto manifest = readManifest();
  auto& pages = manifest["pages"].as_array();
  const auto found = std::find_if(pages.begin(), pages.end(), [&](const boost::json::value& entry) {
    return entry.at("id").as_string() == pageId;
  });
  // An unknown page id returns false without writing anything.
  if (found == pages.end()) return false;
  // The item copies *found before erase invalidates that iterator.
  boost::json::object item{{"id", "trash-" + pageId}, {"type", "page"}, {"originalData", *found}};
  if (const auto* parent = found->as_object().if_contains("parentId")) {
    item["originalParentId"] = *parent;
  }
  item["deletedAt"] = kNow;
  pages.erase(found);
  manifest["trash"].as_array().push_back(std::move(item));
  manifest["vault"].as_object()["updatedAt"] = kNow;
  writeManifest(manifest);
  return true;
}

}  // namespace vantelo::bench
