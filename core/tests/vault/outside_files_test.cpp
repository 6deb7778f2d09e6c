// What other programs leave in a vault and the engine offers to the user:
// here, a sync tool's conflict copy of the manifest merged back entry by entry.

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Checks that a conflict copy of the manifest, left beside it in the vault, can be merged back
// through vault.mergeManifestCopy. Each test starts from a fresh vault. Bare page files and
// manifest entries are built by hand so the copy can hold cases the engine would never write
// itself. The first test traces which entries of a copy come back and how many. The second checks
// that any name other than an existing manifest copy inside the vault gives a null result.
class ManifestCopyTest : public EngineTest {
 protected:
  void SetUp() override { createVault(); }

  // Writes the smallest page file a merged entry needs; an entry in the copy whose file is absent
  // is not merged back.
  void writePageFile(const std::string& id) {
    writeText(vault / (id + ".json"),
              R"({"version":"1.0.0","page":{"id":")" + id + R"(","title":"T","content":{}}})");
  }

  // The parentId key is left out when none is given, as in an entry at the top level.
  json::object pageEntry(const std::string& id, std::string_view title,
                         std::string_view parentId = {}) {
    json::object entry{{"id", id},
                       {"title", title},
                       {"filename", id + ".json"},
                       {"createdAt", "2026-01-01T00:00:00.000Z"},
                       {"updatedAt", "2026-01-01T00:00:00.000Z"}};
    if (!parentId.empty()) entry["parentId"] = parentId;
    return entry;
  }

  // The result holds the count of entries added, or is null when the name is refused.
  json::value merge(std::string_view name) {
    return call("vault.mergeManifestCopy", {{"vaultPath", vaultPath}, {"name", name}});
  }

  const std::string copyName = "vault.sync-conflict-20260101-000000-ABCDEFG.json";
};

TEST_F(ManifestCopyTest, EntriesOnlyInTheCopyComeBackAndNoLiveEntryChanges) {
  const auto live = createPage("Live");
  const std::string liveId(live.at("id").as_string());
  const auto onlyLive = createPage("Only live");
  const std::string folderId = "0badc0de-0000-4000-8000-0000000000f1";
  const std::string inFolder = "0badc0de-0000-4000-8000-0000000000b1";
  const std::string orphan = "0badc0de-0000-4000-8000-0000000000b2";
  const std::string withoutFile = "0badc0de-0000-4000-8000-0000000000b3";
  writePageFile(inFolder);
  writePageFile(orphan);

  auto copy = manifest();
  auto& pages = copy["pages"].as_array();
  pages.clear();  // the copy lacks a live page: it stays
  pages.push_back(pageEntry(liveId, "Renamed in the copy"));
  pages.push_back(pageEntry(inFolder, "In a folder", folderId));
  pages.push_back(pageEntry(orphan, "Parent gone", "0badc0de-0000-4000-8000-0000000000f9"));
  pages.push_back(pageEntry(withoutFile, "No file"));
  pages.push_back(pageEntry("../elsewhere", "Not an id"));
  copy["folders"] = json::array({json::object{{"id", folderId},
                                              {"name", "Folder"},
                                              {"createdAt", "2026-01-01T00:00:00.000Z"},
                                              {"updatedAt", "2026-01-01T00:00:00.000Z"}}});
  // The copy sits next to the manifest, in the vault folder, where a merge looks for the name.
  writeText(manifestPath.parent_path() / copyName, vantelo::json::stringify(copy, 2));

  // Three is two pages plus one folder: the live id is already listed, the entry without a file
  // and the id with a path in it are skipped, so only the page in the folder, the orphan and the
  // folder come back.
  EXPECT_EQ(merge(copyName), json::value(json::object{{"added", 3}})) << logText();

  const auto after = manifest();
  std::map<std::string, json::object> byId;
  for (const auto& entry : after.at("pages").as_array()) {
    byId[std::string(entry.at("id").as_string())] = entry.as_object();
  }
  // An id already live keeps the live entry; the copy's new title is not taken.
  EXPECT_EQ(byId.at(liveId).at("title"), "Live");
  EXPECT_TRUE(byId.contains(std::string(onlyLive.at("id").as_string())));
  EXPECT_EQ(byId.at(inFolder).at("parentId"), json::value(folderId));
  // The orphan's parent is in neither list, so it comes back at the top level.
  EXPECT_FALSE(byId.at(orphan).contains("parentId"));
  EXPECT_FALSE(byId.contains(withoutFile));
  EXPECT_EQ(byId.size(), 4u);
  EXPECT_EQ(idsOf(after.at("folders")), std::vector<std::string>{folderId});
  // Merged again: nothing more to add.
  EXPECT_EQ(merge(copyName), json::value(json::object{{"added", 0}}));
}

TEST_F(ManifestCopyTest, OnlyConflictCopiesOfTheManifestAreMerged) {
  const std::string pageId(createPage("P").at("id").as_string());
  // A page's own conflict copy exists, so it is refused for its kind, not because it is missing.
  writeText(vault / (pageId + ".sync-conflict-20260101-000000-ABCDEFG.json"),
            readFile(vault / (pageId + ".json")));
  // A real manifest copy one level above the vault, so the names climbing out with ".." are
  // refused for their path, not for a missing file.
  writeText(root / "vault.sync-conflict-20260101-000000-ABCDEFG.json", readFile(manifestPath));
  const std::vector<std::string> names{
      "vault.json",
      "../vault.sync-conflict-20260101-000000-ABCDEFG.json",
      "../../vault.sync-conflict-20260101-000000-ABCDEFG.json",
      pageId + ".sync-conflict-20260101-000000-ABCDEFG.json",
      "",
      "vault.sync-conflict-missing.json",
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(merge(name).is_null());
  }
}

}  // namespace
}  // namespace vantelo::testing
