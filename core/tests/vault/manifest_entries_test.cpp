// Page and folder entries of the manifest: replaced in place or appended,
// keys added where the file first needs them, other keys always kept, and
// nothing written over a manifest that is missing or damaged.

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Uses the fixture as it is. Each test makes its own vault or writes its own manifest.
class ManifestEntriesTest : public EngineTest {};

TEST_F(ManifestEntriesTest, SavingAKnownEntryKeepsItsPositionAndANewOneIsAppended) {
  createVault();
  const auto a = createPage("A");
  const auto b = createPage("B");
  auto renamed = a;
  renamed["title"] = "A2";
  // Taken before the saves, to check afterwards that vault.updatedAt did not go back.
  const auto updatedBefore = manifest().at("vault").at("updatedAt");

  const std::string c = "7c8d9e0f-1a2b-4c3d-8e4f-5a6b7c8d9e0f";
  writeText(vault / (c + ".json"), "{}");  // an entry is added only for a page file that exists

  // The renamed A keeps first place, and the new page C is appended after B.
  call("vault.savePageReference", {{"vaultPath", vaultPath}, {"page", renamed}});
  call("vault.savePageReference",
       {{"vaultPath", vaultPath}, {"page", {{"id", c}, {"title", "C"}}}});

  const auto pages = call("vault.loadVaultPages", {{"vaultPath", vaultPath}});
  EXPECT_EQ(idsOf(pages), (std::vector<std::string>{std::string(a.at("id").as_string()),
                                                    std::string(b.at("id").as_string()), c}));
  EXPECT_EQ(pages.at(0).at("title"), json::value("A2"));
  // The ISO strings have a fixed width, so comparing them as text compares times. Equality is
  // allowed when both land in the same millisecond.
  EXPECT_GE(manifest().at("vault").at("updatedAt").as_string(), updatedBefore.as_string());
}

TEST_F(ManifestEntriesTest, ASavedEntryReplacesTheOldOneWhole) {
  createVault();
  const auto folder = createFolder("F");
  // createPage takes extra entry fields, so the page starts out inside the folder and with an
  // icon.
  auto page = createPage("P", {{"parentId", folder.at("id")}, {"icon", "Star"}});
  page.erase("parentId");  // moved to the root

  call("vault.savePageReference", {{"vaultPath", vaultPath}, {"page", page}});

  // The stored entry equals the saved one exactly: parentId is gone rather than merged back from
  // the old entry.
  EXPECT_EQ(manifest().at("pages").at(0), json::value(page));
}

TEST_F(ManifestEntriesTest, DeletingAnUnknownPageReferenceWritesNothing) {
  createVault();
  const auto page = createPage("P");
  const auto writes = files->writeCount(manifestPath);

  // An unknown id answers false and leaves the manifest write count unchanged. A known id answers
  // true and empties the pages list.
  EXPECT_EQ(call("vault.deletePageReference", {{"vaultPath", vaultPath}, {"pageId", "nope"}}),
            json::value(false));
  EXPECT_EQ(files->writeCount(manifestPath), writes);
  EXPECT_EQ(
      call("vault.deletePageReference", {{"vaultPath", vaultPath}, {"pageId", page.at("id")}}),
      json::value(true));
  EXPECT_TRUE(manifest().at("pages").as_array().empty());
}

TEST_F(ManifestEntriesTest, TheFirstFolderAddsTheFoldersKeyAtTheEnd) {
  createVault();
  const auto folder = createFolder("F");

  // A new folder's keys come in this order. The manifest gains "folders" after "pages" when the
  // first folder is made.
  EXPECT_EQ(keysOf(folder), (std::vector<std::string>{"id", "name", "createdAt", "updatedAt"}));
  EXPECT_EQ(keysOf(manifest()), (std::vector<std::string>{"version", "vault", "pages", "folders"}));
  // The optional icon and parentId sit between name and the timestamps.
  const auto child = createFolder("G", {{"icon", "Box"}, {"parentId", folder.at("id")}});
  EXPECT_EQ(keysOf(child),
            (std::vector<std::string>{"id", "name", "icon", "parentId", "createdAt", "updatedAt"}));
  EXPECT_EQ(idsOf(call("vault.loadVaultFolders", {{"vaultPath", vaultPath}})),
            (std::vector<std::string>{std::string(folder.at("id").as_string()),
                                      std::string(child.at("id").as_string())}));
}

TEST_F(ManifestEntriesTest, UnknownKeysSurviveEveryWriter) {
  const std::string p = "8d9e0f1a-2b3c-4d4e-9f5a-6b7c8d9e0f1a";
  const std::string q = "9e0f1a2b-3c4d-4e5f-8a6b-7c8d9e0f1a2b";
  // Puts keys in the manifest that these writers do not create: "plugin" and "zz" at the top,
  // "color" in vault, and "pinned" and "collapsed" in entries. An empty trash is there for the
  // trash commands.
  writeText(manifestPath, R"({
  "version": "1.0.0",
  "plugin": {"kept": [1, 2]},
  "vault": {"id": "v", "name": "N", "color": "red", "createdAt": "x", "updatedAt": "x"},
  "pages": [{"id": ")" + p + R"(", "title": "P", "filename": "p.json", "pinned": true}],
  "folders": [{"id": "f", "name": "F", "collapsed": false}],
  "trash": [],
  "zz": null
})");
  writeText(vault / (p + ".json"),
            R"({"version":"1.0.0","page":{"id":")" + p + R"(","title":"P","content":{}}})");
  // q's page file exists, so savePageReference for q may add an entry.
  writeText(vault / (q + ".json"), "{}");
  // Reads the last trash item's id only when called, because restore and permanent delete act on
  // the item trashed by the writer just before them.
  const auto lastTrashItem = [this] {
    return json::object{{"vaultPath", vaultPath},
                        {"itemId", manifest().at("trash").as_array().back().at("id")}};
  };
  // Wraps fixed arguments in a lambda, so fixed rows and lastTrashItem share one function type.
  const auto args = [](json::object fixed) { return [fixed] { return fixed; }; };
  // A link block as page content gives savePage a backlink to record, so the link index changes
  // and the manifest is written.
  const json::object link{{"element", "link"}, {"id", "n"}, {"data", {{"targetPageId", "q"}}}};
  // The order matters: p is trashed and then restored, and f is trashed and then deleted for good.
  // The link index entry is removed before q's reference is deleted last.
  const std::vector<std::pair<std::string, std::function<json::object()>>> writers = {
      {"vault.savePageReference", args({{"vaultPath", vaultPath}, {"page", {{"id", q}}}})},
      {"vault.saveFolderReference", args({{"vaultPath", vaultPath}, {"folder", {{"id", "g"}}}})},
      {"page.createFolder", args({{"vaultPath", vaultPath}, {"name", "H"}})},
      {"page.savePage", args({{"vaultPath", vaultPath}, {"pageId", p}, {"content", link}})},
      {"vault.movePageToTrash", args({{"vaultPath", vaultPath}, {"pageId", p}})},
      {"vault.restoreFromTrash", lastTrashItem},
      {"vault.moveFolderToTrash", args({{"vaultPath", vaultPath}, {"folderId", "f"}})},
      {"vault.permanentlyDeleteTrashItem", lastTrashItem},
      {"vault.emptyTrash", args({{"vaultPath", vaultPath}})},
      {"page.removeFromLinkIndex", args({{"vaultPath", vaultPath}, {"pageId", p}})},
      {"vault.deletePageReference", args({{"vaultPath", vaultPath}, {"pageId", q}})},
  };
  for (const auto& [name, argsOf] : writers) {
    SCOPED_TRACE(name);
    const auto writes = files->writeCount(manifestPath);
    call(name, argsOf());
    // Every writer writes the manifest exactly once.
    EXPECT_EQ(files->writeCount(manifestPath), writes + 1);
    const auto written = manifest();
    const auto keys = keysOf(written);
    // The first seven keys keep their original order. Keys such as linkIndex may be added after
    // them.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 7),
              (std::vector<std::string>{"version", "plugin", "vault", "pages", "folders", "trash",
                                        "zz"}));
    EXPECT_EQ(written.at("plugin"), json::parse(R"({"kept":[1,2]})"));
    EXPECT_EQ(written.at("vault").at("color"), json::value("red"));
  }
}

TEST_F(ManifestEntriesTest, AMissingOrDamagedManifestGivesNeutralResultsAndStaysAsItIs) {
  // The answer each command must give when the manifest cannot be used.
  const std::vector<std::pair<std::string, json::value>> operations = {
      {"vault.loadVaultPages", json::array()},
      {"vault.loadVaultFolders", json::array()},
      {"vault.loadVaultTrash", json::array()},
      {"vault.savePageReference", false},
      {"vault.deletePageReference", false},
      {"vault.saveFolderReference", false},
      {"page.createFolder", nullptr},
      {"vault.movePageToTrash", nullptr},
      {"vault.moveFolderToTrash", nullptr},
      {"vault.restoreFromTrash", false},
      {"vault.permanentlyDeleteTrashItem", false},
      {"vault.emptyTrash", false},
      {"vault.loadVaultInfo", nullptr},
      {"page.loadLinkIndex", json::object()},
  };
  // One argument set serves every command. Each command reads only the keys it needs.
  const json::object args{
      {"vaultPath", vaultPath}, {"pageId", "p"},           {"folderId", "f"}, {"itemId", "t"},
      {"page", {{"id", "p"}}},  {"folder", {{"id", "f"}}}, {"name", "F"}};
  // The five inputs are: no file (the empty string means nothing is written), cut-off JSON, an
  // array instead of an object, pages that is not an array, and trash that is a number.
  for (const std::string_view manifestText :
       {"", "{\"pages\": [", "[]", R"({"version":"1.0.0","vault":{},"pages":{}})",
        R"({"version":"1.0.0","vault":{},"pages":[],"trash":7})"}) {
    SCOPED_TRACE(manifestText);
    // Removing the whole vault starts each round with no files left from the round before.
    std::filesystem::remove_all(vault);
    if (!manifestText.empty()) writeText(manifestPath, manifestText);
    for (const auto& [name, neutral] : operations) {
      SCOPED_TRACE(name);
      EXPECT_EQ(call(name, args), neutral);
    }
    // No command creates a manifest where there was none, and an existing one is left byte for
    // byte as it was.
    EXPECT_EQ(std::filesystem::exists(manifestPath), !manifestText.empty());
    if (!manifestText.empty()) {
      EXPECT_EQ(readFile(manifestPath), manifestText);
    }
  }
}

// The cached manifest is read again whenever the file on disk is another:
// a new size, a new time at the same size, or a new file renamed over it
// with the same size and time (as a sync tool or an editor's save does).
TEST_F(ManifestEntriesTest, AChangeMadeOnDiskIsSeenByTheNextCall) {
  namespace stdfs = std::filesystem;
  // Holds the manifest's access and modification times, filled by keepTimes and reused by the
  // cases below.
  struct timespec sameTime[2]{};
  // Copies the manifest's current times onto `file`. Called on the manifest itself, this records
  // the times in sameTime and sets them back unchanged.
  const auto keepTimes = [&](const stdfs::path& file) {
    struct stat info {};
    ASSERT_EQ(::stat(manifestPath.c_str(), &info), 0);
    sameTime[0] = info.st_atim;
    sameTime[1] = info.st_mtim;
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), sameTime, 0), 0);
  };
  struct Case {
    const char* name;
    std::string title;  // of the page added by hand
    std::function<void(const std::string& text)> put;
  };
  // "ZZZZ", "AAAA" and "BBBB" titles all have 18 characters, so the file keeps its size. "Added by
  // hand, longer" has 21 characters, so it changes the size.
  const std::vector<Case> cases{
      {"size changed", "Added by hand, longer",
       [&](const std::string& text) { writeFile(manifestPath, text); }},
      {"same size, new time", "Added by hand AAAA",
       [&](const std::string& text) {
         writeFile(manifestPath, text);  // in place: the same file
         struct timespec later[2]{sameTime[0], sameTime[1]};
         // Moves only the modification time, by 7 seconds, so size and content length stay the
         // same.
         later[1].tv_sec += 7;
         ASSERT_EQ(::utimensat(AT_FDCWD, manifestPath.c_str(), later, 0), 0);
       }},
      {"same size and time, renamed over", "Added by hand BBBB",
       [&](const std::string& text) {
         // A new file renamed over the manifest with the same size and times differs only in being
         // another file.
         const auto fresh = manifestPath.parent_path() / "fresh.json";
         writeFile(fresh, text);
         keepTimes(fresh);
         stdfs::rename(fresh, manifestPath);
       }},
  };
  createVault();
  createPage("A");
  const auto base = manifest();
  for (const auto& [name, title, put] : cases) {
    SCOPED_TRACE(name);
    auto edited = base;
    // Adds a page to the file by hand, as another program would.
    edited["pages"].as_array().push_back({{"id", "outside"}, {"title", "Added by hand ZZZZ"}});
    writeText(manifestPath, vantelo::json::stringify(edited));
    keepTimes(manifestPath);
    // This call reads and caches the hand-edited version, which the change below must replace.
    ASSERT_EQ(call("vault.loadVaultPages", {{"vaultPath", vaultPath}}).at(1).at("title"),
              json::value("Added by hand ZZZZ"));
    edited["pages"].as_array()[1].as_object()["title"] = title;

    // Each case puts the retitled manifest on disk in its own way.
    put(vantelo::json::stringify(edited));

    const auto pages = call("vault.loadVaultPages", {{"vaultPath", vaultPath}});
    ASSERT_EQ(pages.as_array().size(), 2u);
    // Seeing the new title shows that the cached manifest was read again.
    EXPECT_EQ(pages.at(1).at("title"), json::value(title));
  }
}

}  // namespace
}  // namespace vantelo::testing
