// The trash: a folder goes with its whole subtree (pages, then subfolders,
// then the folder), restored entries go back into their folder only while it
// exists, and permanent deletion removes page files inside the vault only.

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Reads "id" only after checking the key exists, so an originalData without "id" gives false
// instead of a failed lookup; the id must match exactly, so an upper-case spelling of the same id
// does not count.
bool hasId(const json::value& entry, std::string_view id) {
  return entry.as_object().contains("id") && entry.at("id") == json::value(id);
}

// Every test starts from a freshly created vault; the helpers send the vault path plus the "id" of
// the entry they are given, so they accept manifest entries and trash items alike.
class TrashTest : public EngineTest {
 protected:
  void SetUp() override { createVault(); }

  json::value trashFolder(const json::value& folder) {
    return call("vault.moveFolderToTrash",
                {{"vaultPath", vaultPath}, {"folderId", folder.at("id")}});
  }
  json::value trashPage(const json::value& page) {
    return call("vault.movePageToTrash", {{"vaultPath", vaultPath}, {"pageId", page.at("id")}});
  }
  json::value restore(const json::value& item) {
    return call("vault.restoreFromTrash", {{"vaultPath", vaultPath}, {"itemId", item.at("id")}});
  }
  // Joins the vault folder with the page's "filename" field, so the tests can check whether
  // trashing or deletion touched the page's file on disk.
  std::filesystem::path fileOf(const json::value& page) {
    return vault / std::string(page.at("filename").as_string());
  }
};

// The tree is Top > Sub1 > Sub2, with P1 in Sub2, P2 in Top and P3 in Sub1; Other and its page
// Outside are not in the trashed subtree and must stay listed.
TEST_F(TrashTest, AFolderGoesWithItsPagesAndSubfoldersInThatOrder) {
  const auto top = createFolder("Top");
  const auto sub1 = createFolder("Sub1", {{"parentId", top.at("id")}});
  const auto sub2 = createFolder("Sub2", {{"parentId", sub1.at("id")}});
  const auto other = createFolder("Other");
  const auto p1 = createPage("P1", {{"parentId", sub2.at("id")}});
  const auto p2 = createPage("P2", {{"parentId", top.at("id")}});
  const auto p3 = createPage("P3", {{"parentId", sub1.at("id")}});
  const auto outside = createPage("Outside", {{"parentId", other.at("id")}});

  const auto items = trashFolder(top);

  // Three pages plus three folders (Top, Sub1, Sub2) make six items.
  ASSERT_EQ(items.as_array().size(), 6u);
  std::vector<std::string> order;
  for (const auto& item : items.as_array()) {
    order.push_back(std::string(item.at("type").as_string()) + ":" +
                    std::string(item.at("originalData").at("id").as_string()));
  }
  const auto id = [](const json::object& entry) { return std::string(entry.at("id").as_string()); };
  // Pages come first, in creation order (P1, P2, P3) and not by depth; then Sub1 and Sub2; the
  // trashed folder itself comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"page:" + id(p1), "page:" + id(p2), "page:" + id(p3),
                                             "folder:" + id(sub1), "folder:" + id(sub2),
                                             "folder:" + id(top)}));
  // keysOf gives a vector, so this comparison checks the order of the keys as well as which keys
  // are present.
  EXPECT_EQ(keysOf(items.at(0)), (std::vector<std::string>{"id", "type", "originalData",
                                                           "originalParentId", "deletedAt"}));
  // The parent recorded for P1 is its direct folder Sub2, not the trashed folder Top.
  EXPECT_EQ(items.at(0).at("originalParentId"), sub2.at("id"));
  EXPECT_EQ(idsOf(manifest().at("pages")), (std::vector<std::string>{id(outside)}));
  EXPECT_EQ(idsOf(manifest().at("folders")), (std::vector<std::string>{id(other)}));
  // The stored trash is exactly the returned array, so the return value can stand in for the
  // manifest.
  EXPECT_EQ(manifest().at("trash"), items);
}

TEST_F(TrashTest, ARestoredPageGoesBackIntoItsFolderOnlyWhileTheFolderExists) {
  struct Case {
    const char* name;
    bool folderFirst;
    bool expectInFolder;
  };
  // Both cases restore the page; only the second restores its folder first, so only there does the
  // parent exist when the page comes back.
  for (const auto& [name, folderFirst, expectInFolder] :
       {Case{"page restored before its folder", false, false},
        Case{"folder restored before the page", true, true}}) {
    SCOPED_TRACE(name);
    const auto folder = createFolder("F");
    createPage("P", {{"parentId", folder.at("id")}});
    const auto items = trashFolder(folder).as_array();
    // Index 0 is the page and index 1 is the folder, following the pages-then-folders order
    // checked above.
    const auto& pageItem = items.at(0);
    const auto& folderItem = items.at(1);

    if (folderFirst) {
      EXPECT_EQ(restore(folderItem), json::value(true));
    }
    EXPECT_EQ(restore(pageItem), json::value(true));

    // A restored page is appended, so it is the last entry in pages.
    const auto restored = manifest().at("pages").as_array().back().as_object();
    EXPECT_EQ(restored.at("id"), pageItem.at("originalData").at("id"));
    // When the folder is absent, the key is dropped rather than set to null.
    EXPECT_EQ(restored.contains("parentId"), expectInFolder);
    if (expectInFolder) {
      EXPECT_EQ(restored.at("parentId"), folder.at("id"));
    }
    // Restoring stamps a new updatedAt instead of keeping the one saved in the trash.
    EXPECT_NE(restored.at("updatedAt"), pageItem.at("originalData").at("updatedAt"));
    // Clears what this case leaves in the trash (in the first case, the folder item) before the
    // next case trashes a new folder.
    call("vault.emptyTrash", {{"vaultPath", vaultPath}});
  }
}

TEST_F(TrashTest, RestoringAFolderLeavesItsContentsInTheTrash) {
  const auto folder = createFolder("F");
  createPage("P", {{"parentId", folder.at("id")}});
  const auto items = trashFolder(folder).as_array();

  // The last item is the folder itself; its page item stays behind in the trash.
  EXPECT_EQ(restore(items.back()), json::value(true));

  EXPECT_EQ(idsOf(manifest().at("folders")),
            (std::vector<std::string>{std::string(folder.at("id").as_string())}));
  EXPECT_TRUE(manifest().at("pages").as_array().empty());
  EXPECT_EQ(manifest().at("trash").as_array().size(), 1u);
}

TEST_F(TrashTest, TheFirstDeletionAddsTheTrashKeyAndAMovedPageKeepsItsFile) {
  const auto page = createPage("P");
  // A new vault has no "trash" key at all until the first deletion adds one.
  EXPECT_FALSE(manifest().contains("trash"));

  const auto item = trashPage(page);

  EXPECT_EQ(item.at("type"), json::value("page"));
  // A top-level page has no parent, so the key is left out rather than stored empty.
  EXPECT_FALSE(item.as_object().contains("originalParentId"));
  EXPECT_EQ(manifest().at("trash").at(0), item);
  EXPECT_TRUE(std::filesystem::exists(fileOf(page)));
  // The page is no longer in pages, so a second attempt finds nothing and returns null.
  EXPECT_TRUE(trashPage(page).is_null()) << "already gone from pages";
}

TEST_F(TrashTest, PermanentDeletionRemovesPageFilesOnly) {
  const auto page = createPage("P");
  const auto folder = createFolder("F");
  const auto pageItem = trashPage(page);
  const auto folderItem = trashFolder(folder).at(0);
  // Counts only the direct entries of the vault folder, which is where the page files live.
  const auto filesBefore = std::distance(std::filesystem::directory_iterator(vault), {});

  EXPECT_EQ(call("vault.permanentlyDeleteTrashItem",
                 {{"vaultPath", vaultPath}, {"itemId", folderItem.at("id")}}),
            json::value(true));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(vault), {}), filesBefore);
  // The page's file is deleted by hand beforehand, yet the call below must still return true.
  std::filesystem::remove(fileOf(page));  // a file already gone does not stop the deletion
  EXPECT_EQ(call("vault.permanentlyDeleteTrashItem",
                 {{"vaultPath", vaultPath}, {"itemId", pageItem.at("id")}}),
            json::value(true));
  EXPECT_TRUE(manifest().at("trash").as_array().empty());
  // Once the item has left the trash, deleting it again returns false.
  EXPECT_EQ(call("vault.permanentlyDeleteTrashItem",
                 {{"vaultPath", vaultPath}, {"itemId", pageItem.at("id")}}),
            json::value(false));
}

// A page that went to the trash with its folder loses its file on emptying, just like a page
// trashed on its own.
TEST_F(TrashTest, EmptyingTheTrashRemovesTheFilesOfPagesTrashedWithAFolder) {
  const auto folder = createFolder("F");
  const auto inside = createPage("In", {{"parentId", folder.at("id")}});
  const auto alone = createPage("Alone");
  trashFolder(folder);
  trashPage(alone);

  EXPECT_EQ(call("vault.emptyTrash", {{"vaultPath", vaultPath}}), json::value(true));

  EXPECT_FALSE(std::filesystem::exists(fileOf(inside)));
  EXPECT_FALSE(std::filesystem::exists(fileOf(alone)));
  // Emptying leaves an empty array and keeps the "trash" key.
  EXPECT_EQ(manifest().at("trash"), json::array());
}

// Manifests come from other people and sync tools: whatever their entries
// say, the only page files deleted are `<id>.json` of engine-shaped ids.
TEST_F(TrashTest, OnlyThePageFilesOfTrashedIdsAreEverDeleted) {
  // These ids are engine-shaped (lower-case); the file for id is written in every case, and
  // listedId is put in pages.
  const std::string id = "0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d";
  const std::string listedId = "1c2d3e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f";
  struct Case {
    const char* name;
    json::value originalData;
    std::filesystem::path kept;  // must survive
    // Text the log must contain, or nullptr when a case checks no log message.
    const char* log;
  };
  const std::vector<Case> cases{
      {"a filename naming another file",
       {{"id", id}, {"filename", "thesis.docx"}},
       vault / "thesis.docx",
       nullptr},
      {"a filename leading out of the vault",
       {{"id", id}, {"filename", "../precious.json"}},
       root / "precious.json",
       nullptr},
      {"an absolute filename",
       {{"id", id}, {"filename", (root / "precious.json").string()}},
       root / "precious.json",
       nullptr},
      {"an id naming another file",
       {{"id", "package"}, {"filename", "package.json"}},
       vault / "package.json",
       "Refusing to delete a file that is not a page file: package"},
      {"an id leading out of the vault",
       {{"id", "../precious"}},
       root / "precious.json",
       "Refusing to delete a file that is not a page file: ../precious"},
      {"an upper-case id",
       {{"id", "0B9D6A3E-5F1C-4E2A-9D7B-3C8F1A2B4C5D"}},
       vault / "0B9D6A3E-5F1C-4E2A-9D7B-3C8F1A2B4C5D.json",
       "Refusing to delete a file that is not a page file:"},
      {"the id of a page still listed",
       {{"id", listedId}},
       vault / (listedId + ".json"),
       "Keeping the page file of a page that is still listed: "},
  };
  // Each case runs through both commands that delete page files; emptyTrash ignores the itemId it
  // is given.
  for (const auto& operation : {"vault.permanentlyDeleteTrashItem", "vault.emptyTrash"}) {
    for (const auto& [name, originalData, kept, log] : cases) {
      SCOPED_TRACE(std::string(operation) + ": " + name);
      // The vault is rebuilt for each case, so no file or trash item carries over from the case
      // before.
      std::filesystem::remove_all(vault);
      createVault();
      writeText(kept, "keep me");
      writeText(vault / (id + ".json"), "{}");
      auto edited = manifest();
      // The pages list is replaced with one entry, so the last case has a listed id for its trash
      // item to collide with.
      edited["pages"] = json::array{{{"id", listedId}, {"title", "Listed"}}};
      edited["trash"] =
          json::array{{{"id", "t1"}, {"type", "page"}, {"originalData", originalData}}};
      // The manifest is written straight to disk, so the engine reads these entries exactly as
      // another tool left them.
      writeText(manifestPath, vantelo::json::stringify(edited));

      // Refusing to delete a file does not fail the call, and the item still leaves the trash
      // (checked just below).
      EXPECT_EQ(call(operation, {{"vaultPath", vaultPath}, {"itemId", "t1"}}), json::value(true));

      EXPECT_EQ(readFile(kept), "keep me");
      EXPECT_TRUE(manifest().at("trash").as_array().empty());
      if (log != nullptr) {
        EXPECT_NE(logText().find(log), std::string::npos);
      }
      // An item with an engine id takes its own file, whatever its filename said.
      EXPECT_EQ(std::filesystem::exists(vault / (id + ".json")), !hasId(originalData, id));
    }
  }
}

TEST_F(TrashTest, AParentCycleInAHandEditedManifestDoesNotHang) {
  auto edited = manifest();
  // Folders a and b each name the other as parent, so a walk up or down the tree never reaches a
  // root.
  edited["folders"] =
      json::array{{{"id", "a"}, {"parentId", "b"}}, {{"id", "b"}, {"parentId", "a"}}};
  writeText(manifestPath, vantelo::json::stringify(edited));

  const auto items = call("vault.moveFolderToTrash", {{"vaultPath", vaultPath}, {"folderId", "a"}});

  // The walk stops once both folders are taken, and the trashed folder a comes last.
  ASSERT_EQ(items.as_array().size(), 2u);
  EXPECT_EQ(items.at(1).at("originalData").at("id"), json::value("a"));
}

}  // namespace
}  // namespace vantelo::testing
