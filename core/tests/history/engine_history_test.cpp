// The engine with a page history: what its operations record, and the
// history commands that read, restore and put back pages.
#include <gtest/gtest.h>

#include <functional>

#include "support/temp_folder.hpp"
#include "vantelo/core/engine_commands.hpp"
#include "vantelo/core/history_store.hpp"
#include "vantelo/fs/posix_file_system.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::core {
namespace {

namespace json = boost::json;
using testing::readFile;
using testing::TempFolder;

json::object contentSaying(std::string_view text) {
  return json::parse(R"({"element":"div","id":"root","children":[{"element":"p","id":"b1",
    "data":{"content":")" +
                     std::string(text) + R"("}}]})")
      .as_object();
}

// Each test gets a fresh temporary folder, with app data beside the vault folder rather than
// inside it, and an engine wired to its own history store. A saveGap of zero means consecutive
// saves are not held back, so each save in these tests becomes its own version.
class EngineHistory : public ::testing::Test {
 protected:
  TempFolder root;
  // The history folder lives under appData, outside the vault, which
  // NothingOfTheHistoryIsInsideTheVault checks on disk.
  const std::filesystem::path appData = root / "appdata";
  // Not const: the looped tests point it at a new folder per case, and call() reads it afresh on
  // every command.
  std::filesystem::path vault = root / "vault";
  // The same store is handed to the engine through EngineConfig and kept here, so tests can also
  // query it directly, as history->versions does.
  std::shared_ptr<HistoryStore> history = [this] {
    HistoryStoreOptions options;
    options.folder = appData / "history";
    options.saveGap = std::chrono::milliseconds(0);
    return std::make_shared<HistoryStore>(std::move(options));
  }();
  // Members initialize in declaration order, so the engine is built only after appData and
  // history, which its config uses, already exist.
  EngineCommands engine{EngineConfig{appData, {}, {}, history}, fs::makePosixFileSystem()};
  // Every line the engine logs during any call, one per line, streamed into assertion messages to
  // explain a failure.
  std::string logs;

  // Adds vaultPath to every command's arguments, so callers never pass it; a reassigned vault
  // takes effect on the next call.
  json::value call(std::string_view name, json::object args) {
    args["vaultPath"] = vault.string();
    return engine.run(name, args, [this](std::string_view line) { (logs += line) += '\n'; });
  }

  // Creates a vault named Notes in the current vault folder, then a page whose single paragraph is
  // empty, and returns the id from pageRef.id. Page creation itself records no version: two saves
  // later list exactly two.
  std::string createPage(std::string_view title) {
    call("vault.createVault", {{"name", "Notes"}});
    return std::string(
        call("page.createPage", {{"title", title}, {"options", {{"content", contentSaying("")}}}})
            .at("pageRef")
            .at("id")
            .as_string());
  }

  // ASSERT_EQ inside a void helper ends only this function on failure; the calling test carries
  // on, with the failure still reported.
  void save(const std::string& pageId, std::string_view text) {
    ASSERT_EQ(call("page.savePage", {{"pageId", pageId}, {"content", contentSaying(text)}}),
              json::value(true))
        << logs;
  }

  // Reads the page file straight from disk, not through the engine, so checks see the bytes
  // actually written.
  json::value pageContent(const std::string& pageId) {
    return json::parse(readFile(vault / (pageId + ".json"))).at("page").at("content");
  }
};

// Covers the whole cycle: list, read, restore in place, then the three distinct shapes of failure.
TEST_F(EngineHistory, SavesAreListedReadAndRestoredInPlace) {
  const auto pageId = createPage("Plan");
  save(pageId, "first");
  save(pageId, "second");
  // The list is newest first, so index 0 holds "second" and index 1 holds "first".
  const auto versions = call("history.list", {{"pageId", pageId}}).as_array();
  ASSERT_EQ(versions.size(), 2u) << logs;
  const auto older = versions[1].as_object();
  EXPECT_EQ(older.at("reason"), "save");
  // savedAt is a text timestamp ending in the UTC marker Z.
  EXPECT_TRUE(older.at("savedAt").as_string().ends_with("Z"));
  EXPECT_GT(older.at("size").to_number<double>(), 0);
  EXPECT_EQ(call("history.read", {{"pageId", pageId}, {"versionId", older.at("versionId")}}),
            json::value(contentSaying("first")));

  EXPECT_EQ(call("history.restore", {{"pageId", pageId}, {"versionId", older.at("versionId")}}),
            json::value(true))
      << logs;
  EXPECT_EQ(pageContent(pageId), json::value(contentSaying("first")));
  const auto file = json::parse(readFile(vault / (pageId + ".json")));
  // The restore keeps the page's own id in the file.
  EXPECT_EQ(file.at("page").at("id"), json::value(pageId));
  // What the page held before stays a version, and the restored state is the newest.
  const auto after = call("history.list", {{"pageId", pageId}}).as_array();
  // Three entries: the two saves plus the restored state, which holds "first" again.
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(call("history.read", {{"pageId", pageId}, {"versionId", after[0].at("versionId")}}),
            json::value(contentSaying("first")));
  EXPECT_EQ(call("history.read", {{"pageId", pageId}, {"versionId", after[1].at("versionId")}}),
            json::value(contentSaying("second")));

  // Three failures return three shapes: an unknown version gives false, an unknown page gives
  // null, and a versionId of the wrong type throws CommandError.
  EXPECT_EQ(call("history.restore", {{"pageId", pageId}, {"versionId", 999999}}),
            json::value(false));
  EXPECT_EQ(call("history.read", {{"pageId", "not-a-page"}, {"versionId", 1}}), json::value());
  EXPECT_THROW(call("history.read", {{"pageId", pageId}, {"versionId", "1"}}), CommandError);
}

TEST_F(EngineHistory, NothingOfTheHistoryIsInsideTheVault) {
  const auto pageId = createPage("Plan");
  save(pageId, "text");
  // The trash move records the same text the save did, and identical text is not a new version, so
  // exactly one version remains.
  call("vault.movePageToTrash", {{"pageId", pageId}});
  // Writes pending history out before the folder and store are inspected.
  engine.flush();
  // No path anywhere under the vault may contain "sqlite".
  for (const auto& entry : std::filesystem::recursive_directory_iterator(vault)) {
    EXPECT_EQ(entry.path().string().find("sqlite"), std::string::npos) << entry.path();
  }
  const auto vaultId = std::string(
      json::parse(readFile(vault / ".vantelo/vault.json")).at("vault").at("id").as_string());
  // The history file is named after the vault's id, read from .vantelo/vault.json, and sits under
  // appData/history.
  EXPECT_TRUE(std::filesystem::exists(appData / "history" / (vaultId + ".sqlite3")));
  EXPECT_EQ(history->versions(vaultId, pageId).size(), 1u) << "a trash move of saved text";
}

// Every way of deleting a page for ever keeps it in history, restorable.
TEST_F(EngineHistory, PagesDeletedForEverAreListedAndPutBackAtTheRoot) {
  // Each case removes the page for ever through a different command; every other step is shared.
  struct Case {
    const char* name;
    std::function<void(const std::string& pageId)> remove;
  };
  // Id of the first trash item; each case trashes one page into a fresh vault, so this is that
  // page.
  const auto trashItem = [this] {
    return json::value_to<std::string>(call("vault.loadVaultTrash", {}).at(0).at("id"));
  };
  const std::vector<Case> cases{
      {"page.deletePage",
       [this](const std::string& id) {
         call("page.deletePage", {{"pageId", id}});
       }},
      {"vault.permanentlyDeleteTrashItem",
       [&](const std::string& id) {
         call("vault.movePageToTrash", {{"pageId", id}});
         call("vault.permanentlyDeleteTrashItem", {{"itemId", trashItem()}});
       }},
      {"vault.emptyTrash",
       [this](const std::string& id) {
         call("vault.movePageToTrash", {{"pageId", id}});
         call("vault.emptyTrash", {});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new vault folder per case gives each case its own vault id, so history.deleted lists only
    // that case's page even though the history store is shared.
    vault = root / (std::string("vault-") + c.name);
    const auto pageId = createPage("Gone");
    save(pageId, "last words");
    c.remove(pageId);
    ASSERT_FALSE(std::filesystem::exists(vault / (pageId + ".json")));

    // Pages deleted for ever are listed with the title taken from their history, here "Gone".
    const auto deleted = call("history.deleted", {}).as_array();
    ASSERT_EQ(deleted.size(), 1u) << logs;
    EXPECT_EQ(deleted[0].at("pageId"), json::value(pageId));
    EXPECT_EQ(deleted[0].at("title"), "Gone");

    // The result is the page's entry; without a parentId the page comes back at the vault's root.
    const auto entry = call("history.restoreDeleted", {{"pageId", pageId}});
    ASSERT_TRUE(entry.is_object()) << logs;
    EXPECT_FALSE(entry.as_object().contains("parentId"));
    EXPECT_EQ(pageContent(pageId), json::value(contentSaying("last words")));
    const auto pages = call("vault.loadVaultPages", {}).as_array();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at("id"), json::value(pageId));
    // Once the page is put back, it is no longer listed as deleted.
    EXPECT_TRUE(call("history.deleted", {}).as_array().empty());
    // Never twice, never over a page the vault has.
    EXPECT_TRUE(call("history.restoreDeleted", {{"pageId", pageId}}).is_null());
  }
}

// After a clear, the page's list is empty. A zero budget throws, while 1 << 20, which is 1048576
// bytes, is accepted.
TEST_F(EngineHistory, ClearForgetsTheVaultsVersions) {
  const auto pageId = createPage("Plan");
  save(pageId, "text");
  EXPECT_EQ(call("history.clear", {}), json::value(true));
  EXPECT_TRUE(call("history.list", {{"pageId", pageId}}).as_array().empty());
  EXPECT_THROW(call("history.setBudget", {{"budgetBytes", 0}}), CommandError);
  EXPECT_EQ(call("history.setBudget", {{"budgetBytes", 1 << 20}}), json::value(true));
}

// A page file that became a link (a sync tool, another program) may lead
// anywhere: history never keeps what it points at, and nothing is written
// through it.
TEST_F(EngineHistory, PageFilesThatAreLinksNeverEnterHistory) {
  namespace stdfs = std::filesystem;
  // Placed only in the outside file; any version holding this text would mean history read through
  // the link.
  const std::string secret = "kept-outside-the-vault";
  // Appended to a page id, this names a conflict copy beside that page's file.
  const std::string copyName = ".sync-conflict-20260101-000000-ABCDEFG.json";
  struct Case {
    const char* name;
    bool linkAsCopy;  // the link is a conflict copy beside the page, else the page file itself
    std::function<void(const std::string& pageId, const json::value& firstVersion)> run;
  };
  // Three cases act on the page file itself and one on a conflict copy beside it.
  const std::vector<Case> cases{
      {"a move to the trash", false,
       [this](const std::string& id, const json::value&) {
         call("vault.movePageToTrash", {{"pageId", id}});
       }},
      {"a deletion for ever", false,
       [this](const std::string& id, const json::value&) {
         call("page.deletePage", {{"pageId", id}});
       }},
      {"a restore of a version", false,
       [this](const std::string& id, const json::value& first) {
         call("history.restore", {{"pageId", id}, {"versionId", first}});
       }},
      {"a conflict copy dismissed", true,
       [&](const std::string& id, const json::value&) {
         call("vault.dismissConflictCopy", {{"name", id + copyName}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vault = root / (std::string("vault-") + c.name);
    const auto pageId = createPage("Plan");
    save(pageId, "first");
    // Only one save came before, so the newest version is also the only one, holding "first".
    const auto firstVersion = call("history.list", {{"pageId", pageId}}).at(0).at("versionId");
    // The path includes the page id, so every case writes its own outside file.
    const auto outside = root / "outside" / (pageId + ".json");
    std::filesystem::create_directories(outside.parent_path());
    // A complete page file with the same id and title, so only its content, the secret, differs
    // from the real page.
    testing::writeFile(outside, R"({"version":"1.0.0","page":{"id":")" + pageId +
                                    R"(","title":"Plan","content":)" +
                                    json::serialize(contentSaying(secret)) + "}}");
    const auto link = vault / (c.linkAsCopy ? pageId + copyName : pageId + ".json");
    // create_symlink fails if the path exists, so the page file goes first; for the copy name
    // nothing exists, and remove just returns false.
    stdfs::remove(link);
    stdfs::create_symlink(outside, link);

    c.run(pageId, firstVersion);

    // Flushes so whatever the operation recorded is in the store before every version is read
    // back.
    engine.flush();
    const auto versions = call("history.list", {{"pageId", pageId}});
    for (const auto& version : versions.as_array()) {
      const auto text = json::serialize(
          call("history.read", {{"pageId", pageId}, {"versionId", version.at("versionId")}}));
      // Each version's content is serialized and searched for the secret text.
      EXPECT_EQ(text.find(secret), std::string::npos) << version;
    }
  }
}

// Vanished pages come back from history, but never through a link left in their place.
TEST_F(EngineHistory, VanishedPagesAreNotRestoredThroughALink) {
  const auto pageId = createPage("Plan");
  save(pageId, "first");
  const auto link = vault / (pageId + ".json");
  // Nothing exists at this path, so the link left in the page's place dangles.
  const auto pointedAt = root / "outside" / "gone.json";
  std::filesystem::remove(link);
  std::filesystem::create_symlink(pointedAt, link);

  // The page's only version holds "first", yet the command reports the page as missing rather than
  // writing through the link.
  const auto result = call("vault.restoreVanishedPages", {});

  EXPECT_EQ(result.at("missing"), json::array({json::value(pageId)})) << logs;
  // symlink_status looks at the link itself, not its target: the link stays, and nothing appears
  // at the path it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
  EXPECT_FALSE(std::filesystem::exists(pointedAt));
}

// Another program removed a page's file while the vault still lists it: a
// version brings the file back; a page the vault no longer lists comes back
// only through restoreDeleted.
TEST_F(EngineHistory, AListedPageWhoseFileWasRemovedIsRestoredFromAVersion) {
  const auto pageId = createPage("Plan");
  save(pageId, "last words");
  const auto newest = call("history.list", {{"pageId", pageId}}).at(0).at("versionId");
  // Removes only the file; the vault still lists the page.
  std::filesystem::remove(vault / (pageId + ".json"));

  EXPECT_EQ(call("history.restore", {{"pageId", pageId}, {"versionId", newest}}), json::value(true))
      << logs;
  EXPECT_EQ(pageContent(pageId), json::value(contentSaying("last words")));
  // The restore itself is recorded, and becomes the newest version with reason "restore".
  EXPECT_EQ(call("history.list", {{"pageId", pageId}}).at(0).at("reason"), "restore");

  const auto unlisted = createPage("Unlisted");
  save(unlisted, "words");
  const auto version = call("history.list", {{"pageId", unlisted}}).at(0).at("versionId");
  // After deletePage the vault no longer lists the page, so restoring it from a valid version
  // returns false and writes no file.
  call("page.deletePage", {{"pageId", unlisted}});
  EXPECT_EQ(call("history.restore", {{"pageId", unlisted}, {"versionId", version}}),
            json::value(false));
  EXPECT_FALSE(std::filesystem::exists(vault / (unlisted + ".json")));
}

}  // namespace
}  // namespace vantelo::core
