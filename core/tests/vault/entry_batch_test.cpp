// Many entries added in one manifest write: a batch is checked whole against
// the manifest's promises before anything changes, and one bad entry refuses
// all of it.

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Fixed ids chosen by the test, so the batches below can name pages and folders before they exist.
// The two page ids get files in SetUp.
const std::string kFolderA = "1a2b3c4d-0000-4000-8000-00000000000a";
const std::string kFolderB = "1a2b3c4d-0000-4000-8000-00000000000b";
const std::string kPageP = "1a2b3c4d-0000-4000-8000-0000000000a1";
const std::string kPageQ = "1a2b3c4d-0000-4000-8000-0000000000a2";

class EntryBatchTest : public EngineTest {
 protected:
  // Writes a placeholder file named <id>.json for P and Q. A batch page entry whose file is
  // missing is refused (see the first case below), and the accepted batch shows these placeholders
  // are enough.
  void SetUp() override {
    createVault();
    for (const auto& id : {kPageP, kPageQ}) writeText(vault / (id + ".json"), "{}");
  }

  // Returns the command's result: true when the whole batch was added, false when it was refused.
  json::value addEntries(json::array folders, json::array pages) {
    return call("vault.addEntries",
                {{"vaultPath", vaultPath}, {"folders", folders}, {"pages", pages}});
  }
};

// Leaves parentId out when parent is empty, so the default puts the folder at the top level.
json::object folder(const std::string& id, const std::string& parent = "") {
  json::object entry{{"id", id}, {"name", "F " + id}};
  if (!parent.empty()) entry["parentId"] = parent;
  return entry;
}

// The filename follows the <id>.json form that SetUp wrote, so P and Q entries point at existing
// files.
json::object page(const std::string& id, const std::string& parent = "") {
  json::object entry{{"id", id}, {"title", "P " + id}, {"filename", id + ".json"}};
  if (!parent.empty()) entry["parentId"] = parent;
  return entry;
}

// Four entries are added with one manifest write. Folder B names A as its parent inside the same
// batch, which is allowed because A is listed first. The lists keep the given order, and the
// stored page entry equals the given record field for field.
TEST_F(EntryBatchTest, AddsFoldersThenPagesInOneManifestWrite) {
  // The count is taken after SetUp, so it already includes the writes made by vault creation.
  const auto writes = files->writeCount(manifestPath);

  EXPECT_EQ(addEntries({folder(kFolderA), folder(kFolderB, kFolderA)},
                       {page(kPageP, kFolderB), page(kPageQ)}),
            json::value(true));

  EXPECT_EQ(files->writeCount(manifestPath), writes + 1);
  EXPECT_EQ(idsOf(manifest().at("folders")), (std::vector<std::string>{kFolderA, kFolderB}));
  EXPECT_EQ(idsOf(manifest().at("pages")), (std::vector<std::string>{kPageP, kPageQ}));
  EXPECT_EQ(manifest().at("pages").at(0), json::value(page(kPageP, kFolderB)));
}

// Every case must give false with no manifest write and an unchanged manifest. The rows show that
// folder and page ids share one space, that a parent must come before its child in the list, and
// that a page may only name a folder that exists.
TEST_F(EntryBatchTest, OneBrokenEntryRefusesTheWholeBatch) {
  const auto existing = createPage("Kept");
  const std::string existingId(existing.at("id").as_string());
  const std::string noFile = "1a2b3c4d-0000-4000-8000-0000000000ff";
  struct Case {
    const char* name;
    json::array folders;
    json::array pages;
  };
  const std::vector<Case> cases{
      {"page without its file", {folder(kFolderA)}, {page(kPageP), page(noFile)}},
      {"page id already listed", {}, {page(kPageP), page(existingId)}},
      {"the same page twice", {}, {page(kPageP), page(kPageP)}},
      {"folder id already listed as a page", {folder(existingId)}, {page(kPageP)}},
      {"page id of a folder in the batch", {folder(kPageQ)}, {page(kPageQ)}},
      {"parent that names no folder", {folder(kFolderA, kFolderB)}, {}},
      {"parent listed after its child", {folder(kFolderB, kFolderA), folder(kFolderA)}, {}},
      {"page in a missing folder", {}, {page(kPageP, kFolderA)}},
      {"folder that is its own parent", {folder(kFolderA, kFolderA)}, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Taken per row. Refused rows leave nothing behind, so each case meets the same manifest; one
    // accepted row would change what later rows see.
    const auto before = manifest();
    const auto writes = files->writeCount(manifestPath);
    EXPECT_EQ(addEntries(row.folders, row.pages), json::value(false));
    EXPECT_EQ(files->writeCount(manifestPath), writes);
    EXPECT_EQ(manifest(), before);
  }
}

// An id held by a trash item is refused both as a page and as a folder, so a restore could not
// meet a duplicate.
TEST_F(EntryBatchTest, AnIdInTheTrashCannotComeBackThroughABatch) {
  const auto trashed = createPage("Gone");
  call("vault.movePageToTrash", {{"vaultPath", vaultPath}, {"pageId", trashed.at("id")}});
  const std::string id(trashed.at("id").as_string());

  EXPECT_EQ(addEntries({}, {page(id)}), json::value(false));
  EXPECT_EQ(addEntries({folder(id)}, {}), json::value(false));
}

// Structural errors throw CommandError instead of returning false: a missing folders list, a
// folder entry that is a number, and a page whose id is a number. Contradicting entries, by
// contrast, get a false result.
TEST_F(EntryBatchTest, MalformedListsAreRefusedAsArguments) {
  for (const auto& args :
       {json::object{{"vaultPath", vaultPath}, {"pages", json::array()}},
        json::object{
            {"vaultPath", vaultPath}, {"folders", json::array{1}}, {"pages", json::array()}},
        json::object{{"vaultPath", vaultPath},
                     {"folders", json::array()},
                     {"pages", json::array{json::object{{"id", 3}}}}}}) {
    // Calls run() directly with a logger that drops its lines, since only the throw is checked.
    EXPECT_THROW(engine.run("vault.addEntries", args, [](std::string_view) {}), core::CommandError);
  }
}

}  // namespace
}  // namespace vantelo::testing
