// With a write delay, manifest changes are acknowledged before the whole
// manifest is written (made durable by the journal, or losing no user content
// in a crash, like a page entry's new updatedAt): memory answers until the
// background write, flush() and the engine's end put them on disk, a failed
// write keeps them for the next try, and a version changed on disk meanwhile
// (another process, a sync tool) gets the waiting changes applied on top of
// it; only a version that cannot be read is set aside, never overwritten.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

using namespace std::chrono_literals;

class DeferredWritesTest : public EngineTest {
 public:  // for the operation tables
  using EngineTest::createFolder;
  using EngineTest::manifest;

  void SetUp() override {
    createVault();
    pageId = std::string(createPage("Target").at("id").as_string());
    otherId = std::string(createPage("Source").at("id").as_string());
    startDeferring(1h);  // never on its own within a test: only flush() and the end write
  }

  void startDeferring(std::chrono::milliseconds delay) {
    deferring.reset();
    deferring.emplace(core::EngineConfig{appData, {home}, delay}, files);
  }

  json::value callDeferring(std::string_view name, json::object args) {
    args["vaultPath"] = vaultPath;
    return deferring->run(name, args, [this](std::string_view line) { lines += line; });
  }

  json::value moveToTrash() { return callDeferring("vault.movePageToTrash", {{"pageId", pageId}}); }

  std::vector<std::string> trashedOnDisk() {
    const auto disk = manifest();
    return disk.contains("trash") ? idsOf(disk.at("trash")) : std::vector<std::string>{};
  }

  std::vector<std::filesystem::path> conflictFiles() {
    std::vector<std::filesystem::path> found;
    for (const auto& file : std::filesystem::directory_iterator(manifestPath.parent_path())) {
      if (file.path().filename().string().starts_with("vault.json.conflict-")) {
        found.push_back(file.path());
      }
    }
    return found;
  }

  std::string pageId;
  std::string otherId;
  std::string folderId;
  std::string lines;
  std::optional<core::EngineCommands> deferring;
};

TEST_F(DeferredWritesTest, AnAcknowledgedMoveIsAnsweredFromMemoryAndOnDiskAfterFlush) {
  const auto item = moveToTrash();
  ASSERT_TRUE(item.is_object());
  const auto itemId = std::string(item.at("id").as_string());
  EXPECT_TRUE(trashedOnDisk().empty());
  EXPECT_EQ(idsOf(callDeferring("vault.loadVaultTrash", {})), std::vector{itemId});
  EXPECT_EQ(idsOf(callDeferring("vault.loadVaultPages", {})), std::vector{otherId});

  deferring->flush();
  EXPECT_EQ(trashedOnDisk(), std::vector{itemId});
  EXPECT_EQ(idsOf(manifest().at("pages")), std::vector{otherId});
}

TEST_F(DeferredWritesTest, TheEngineWritesWhatWaitsWhenItEnds) {
  const auto item = moveToTrash();
  json::object linking = titleContent();
  linking["children"].as_array().push_back(
      {{"element", "link"}, {"id", "l1"}, {"data", {{"targetPageId", "elsewhere"}}}});
  EXPECT_EQ(callDeferring("page.savePage", {{"pageId", otherId}, {"content", linking}}), true);
  EXPECT_FALSE(manifest().contains("linkIndex"));

  deferring.reset();
  EXPECT_EQ(trashedOnDisk(), std::vector{std::string(item.at("id").as_string())});
  EXPECT_TRUE(manifest().at("linkIndex").as_object().contains("elsewhere"));
}

TEST_F(DeferredWritesTest, TheBackgroundWriterWritesAfterTheDelayWithoutFlush) {
  startDeferring(10ms);
  const auto item = moveToTrash();
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (trashedOnDisk().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(trashedOnDisk(), std::vector{std::string(item.at("id").as_string())});
}

// The write waits for changes to pause, but a steady stream of them must not
// push it back for ever: the first write lands within two delays of the first
// change (the bound leaves room for a loaded machine).
TEST_F(DeferredWritesTest, AStreamOfChangesIsWrittenWithinTwoDelaysOfTheFirst) {
  startDeferring(100ms);
  const auto inode = [&] {
    struct stat info {};
    return ::stat(manifestPath.c_str(), &info) == 0 ? info.st_ino : 0;
  };
  const auto before = inode();  // every write is a new file
  auto entry = manifest().at("pages").as_array()[0].as_object();
  const auto start = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::duration> firstWrite;
  for (int change = 0; std::chrono::steady_clock::now() - start < 700ms; ++change) {
    entry["updatedAt"] = "2030-01-01T00:00:" + std::to_string(10 + change % 50) + ".000Z";
    ASSERT_EQ(callDeferring("vault.savePageReference", {{"page", entry}}), json::value(true));
    if (!firstWrite && inode() != before) firstWrite = std::chrono::steady_clock::now() - start;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(firstWrite.has_value()) << "nothing written while changes kept coming";
  EXPECT_GE(*firstWrite, 100ms);
  EXPECT_LT(*firstWrite, 500ms);
}

TEST_F(DeferredWritesTest, ANewUpdatedAtAloneWaitsWithoutAJournalRecord) {
  const auto journal = manifestPath.parent_path() / "vault.journal";
  auto entry = manifest().at("pages").as_array()[0].as_object();
  entry["updatedAt"] = "2030-01-01T00:00:00.000Z";
  EXPECT_EQ(callDeferring("vault.savePageReference", {{"page", entry}}), true);
  EXPECT_NE(manifest().at("pages").as_array()[0].at("updatedAt"), "2030-01-01T00:00:00.000Z");
  EXPECT_FALSE(std::filesystem::exists(journal));

  entry["title"] = "Renamed";
  EXPECT_EQ(callDeferring("vault.savePageReference", {{"page", entry}}), true);
  EXPECT_GT(std::filesystem::file_size(journal), 0u);
}

TEST_F(DeferredWritesTest, AChangeNeitherJournalNorWholeWriteTakesIsRefusedAndWhatWaitsIsKept) {
  const auto itemId = std::string(moveToTrash().at("id").as_string());
  files->failWritesAfter(0, manifestPath.parent_path() / "vault.journal");
  files->failRenames(manifestPath);
  EXPECT_TRUE(callDeferring("page.createFolder", {{"name", "F"}}).is_null());
  EXPECT_EQ(idsOf(callDeferring("vault.loadVaultTrash", {})), std::vector{itemId});
  EXPECT_TRUE(callDeferring("vault.loadVaultFolders", {}).as_array().empty());

  // A failed background write keeps the change too, for the next try.
  deferring->flush();
  EXPECT_TRUE(trashedOnDisk().empty());
  files->clearFaults();
  deferring->flush();
  EXPECT_EQ(trashedOnDisk(), std::vector{itemId});

  moveToTrash();  // nothing left to move: null, nothing waits
  const auto folder = callDeferring("page.createFolder", {{"name", "G"}});
  ASSERT_TRUE(folder.is_object());
  deferring->flush();
  EXPECT_EQ(idsOf(manifest().at("folders")), std::vector{std::string(folder.at("id").as_string())});
}

TEST_F(DeferredWritesTest, AFailedRemovalFromTheLinkIndexLeavesItsBacklinksFindable) {
  json::object linking = titleContent();
  linking["children"].as_array().push_back(
      {{"element", "link"}, {"id", "l1"}, {"data", {{"targetPageId", pageId}}}});
  EXPECT_EQ(callDeferring("page.savePage", {{"pageId", otherId}, {"content", linking}}), true);

  // The removal must first write the waiting index update, which fails.
  files->failRenames(manifestPath);
  callDeferring("page.removeFromLinkIndex", {{"pageId", pageId}});
  files->clearFaults();

  // The source drops its link: its backlink must go from the index too.
  EXPECT_EQ(callDeferring("page.savePage", {{"pageId", otherId}, {"content", titleContent()}}),
            true);
  EXPECT_FALSE(callDeferring("page.loadLinkIndex", {}).as_object().contains(pageId));
}

struct DeferringOperation {
  std::string_view name;
  // The waiting change, made through the deferring engine.
  std::function<void(DeferredWritesTest&)> run;
  // Whether the manifest on disk shows it.
  std::function<bool(DeferredWritesTest&, const json::object&)> landed;
};

bool listsId(const json::array& list, std::string_view id) {
  return std::any_of(list.begin(), list.end(), [&](const json::value& entry) {
    return entry.as_object().at("id").as_string() == id;
  });
}

json::object linkingTo(std::string_view target) {
  json::object content = titleContent();
  content["children"].as_array().push_back(
      {{"element", "link"}, {"id", "l1"}, {"data", {{"targetPageId", target}}}});
  return content;
}

TEST_F(DeferredWritesTest, APageAnotherWriterCreatedSurvivesEachKindOfWaitingChange) {
  const std::vector<DeferringOperation> operations{
      {"page to trash", [](auto& t) { t.moveToTrash(); },
       [](auto& t, const json::object& disk) {
         return disk.contains("trash") && disk.at("trash").as_array().size() == 1 &&
                !listsId(disk.at("pages").as_array(), t.pageId);
       }},
      {"folder to trash",
       [](auto& t) {
         t.folderId = std::string(t.createFolder("F").at("id").as_string());
         t.callDeferring("vault.moveFolderToTrash", {{"folderId", t.folderId}});
       },
       [](auto&, const json::object& disk) {
         return disk.at("folders").as_array().empty() && disk.at("trash").as_array().size() == 1;
       }},
      {"link change",
       [](auto& t) {
         t.callDeferring("page.savePage",
                         {{"pageId", t.otherId}, {"content", linkingTo(t.pageId)}});
       },
       [](auto& t, const json::object& disk) {
         const auto* index = disk.if_contains("linkIndex");
         if (index == nullptr || !index->as_object().contains(t.pageId)) return false;
         for (const auto& backlink : index->at(t.pageId).as_array()) {
           if (backlink.at("sourcePageId").as_string() == t.otherId) return true;
         }
         return false;
       }},
      {"updatedAt only",
       [](auto& t) {
         auto entry = t.manifest().at("pages").as_array()[0].as_object();
         entry["updatedAt"] = "2030-01-01T00:00:00.000Z";
         t.callDeferring("vault.savePageReference", {{"page", entry}});
       },
       [](auto&, const json::object& disk) {
         return disk.at("pages").as_array()[0].at("updatedAt") == "2030-01-01T00:00:00.000Z";
       }},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    deferring.reset();
    std::filesystem::remove_all(vault);
    SetUp();
    operation.run(*this);
    ASSERT_FALSE(operation.landed(*this, manifest())) << "the change did not wait";

    // The other writer: its own engine on the same vault, linking to a page.
    const auto created = createPage("Elsewhere", {{"content", linkingTo(otherId)}});
    const auto createdId = std::string(created.at("id").as_string());
    EXPECT_TRUE(listsId(callDeferring("vault.loadVaultPages", {}).as_array(), createdId))
        << "reads while changes wait see the other writer's page";

    deferring->flush();
    const auto disk = manifest();
    EXPECT_TRUE(listsId(disk.at("pages").as_array(), createdId));
    EXPECT_TRUE(operation.landed(*this, disk));
    EXPECT_TRUE(conflictFiles().empty());
    // The index is built from the page files, so the other writer's link is in it.
    ASSERT_TRUE(disk.contains("linkIndex"));
    ASSERT_TRUE(disk.at("linkIndex").as_object().contains(otherId));
    EXPECT_EQ(disk.at("linkIndex").at(otherId).as_array()[0].at("sourcePageId").as_string(),
              createdId);
  }
}

TEST_F(DeferredWritesTest, AnUnreadableVersionOnDiskIsMovedAsideNotLost) {
  moveToTrash();
  const std::string foreign = readFile(manifestPath).substr(0, 40);
  std::this_thread::sleep_for(10ms);  // a different mtime even on coarse clocks
  writeText(manifestPath, foreign);

  deferring->flush();
  const auto aside = conflictFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), foreign);
  EXPECT_EQ(trashedOnDisk().size(), 1u);
}

TEST_F(DeferredWritesTest, DeletingTheVaultDropsWhatWaitsInsteadOfRecreatingIt) {
  moveToTrash();
  EXPECT_EQ(callDeferring("vault.deleteVaultData", {}), true);
  deferring->flush();
  EXPECT_FALSE(std::filesystem::exists(vault));
}

}  // namespace
}  // namespace vantelo::testing
