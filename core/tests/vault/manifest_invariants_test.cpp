// The manifest's promises hold after every operation, checked on the file
// written to disk: an id stands in at most one of pages, folders and the
// trash; a listed page has its file; a parentId names an existing folder;
// folders form a tree. Stale updates, moves into a descendant, duplicate or
// racing restores and crashes between a deletion's two steps break none.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

/** Every broken promise of `manifest`, described; empty when it keeps them all. */
std::set<std::string> brokenPromises(const json::object& manifest,
                                     const std::filesystem::path& vault) {
  // A set, so whole results compare with == against an empty set or an earlier result; the same
  // message found twice counts once.
  std::set<std::string> broken;
  // Counts every appearance of an id across pages, folders and trashed originals; any count above
  // one is reported below.
  std::map<std::string, int> seen;
  // A missing section reads as an empty array, so a manifest lacking "trash" checks as having no
  // trashed items.
  const auto list = [&](std::string_view key) {
    return manifest.contains(key) ? manifest.at(key).as_array() : json::array();
  };
  // Only folders go in here, so a parentId passes only when it names a listed folder, never a page
  // or a trashed item; an absent or non-string parentId is stored as "" for the root.
  std::map<std::string, std::string> parents;  // folder -> parent
  for (const auto& page : list("pages")) {
    const std::string id(page.at("id").as_string());
    ++seen[id];
    // A page's file is expected in the vault's top directory, named by its id with a .json
    // extension.
    if (!std::filesystem::exists(vault / (id + ".json"))) broken.insert("no file for page " + id);
  }
  for (const auto& folder : list("folders")) {
    const std::string id(folder.at("id").as_string());
    ++seen[id];
    const auto* parent = folder.as_object().if_contains("parentId");
    parents[id] = parent && parent->is_string() ? std::string(parent->as_string()) : "";
  }
  for (const auto& item : list("trash")) {
    // A trashed item is identified by the id of its original entry, not the item's own id, so a
    // page both listed and trashed counts twice.
    const std::string id(item.at("originalData").at("id").as_string());
    ++seen[id];
    // A trashed page can be restored until it is deleted for good: its file stays.
    if (item.at("type") == "page" && !std::filesystem::exists(vault / (id + ".json"))) {
      broken.insert("no file for trashed page " + id);
    }
  }
  for (const auto& [id, count] : seen) {
    if (count > 1) broken.insert("id " + id + " stands " + std::to_string(count) + " times");
  }
  // Pages and folders alike must point at a folder; a page whose parentId is another page's id
  // fails here because pages never enter parents.
  for (const auto& key : {"pages", "folders"}) {
    for (const auto& entry : list(key)) {
      const auto* parent = entry.as_object().if_contains("parentId");
      if (parent && parent->is_string() && !parents.contains(std::string(parent->as_string()))) {
        broken.insert("missing parent of " + std::string(entry.at("id").as_string()));
      }
    }
  }
  // Walks up from each folder until the root ("") or a parent naming no folder, which is reported
  // above. Example: a under b, b under a: from a the path {a} gains b, then a fails to insert and
  // "folder cycle through a" is reported; the walk from b reports b as well.
  for (const auto& [start, parent] : parents) {
    std::set<std::string> path{start};
    for (auto current = parent; !current.empty() && parents.contains(current);
         current = parents[current]) {
      if (!path.insert(current).second) {
        broken.insert("folder cycle through " + start);
        break;
      }
    }
  }
  return broken;
}

class ManifestInvariantsTest : public EngineTest {
 protected:
  void SetUp() override { createVault(); }

  // Every engine command here takes the vault's path, so it is set on each argument object,
  // replacing any given.
  json::value run(std::string_view name, json::object args) {
    args["vaultPath"] = vaultPath;
    return call(name, std::move(args));
  }
  // Returns the trash item the engine made; tests use its "id" to restore or delete it.
  json::value trashPage(const json::value& page) {
    return run("vault.movePageToTrash", {{"pageId", page.at("id")}});
  }
  json::value trashFolder(const json::value& folder) {
    return run("vault.moveFolderToTrash", {{"folderId", folder.at("id")}});
  }
  json::value savePage(json::object entry) {
    return run("vault.savePageReference", {{"page", std::move(entry)}});
  }
  json::value saveFolder(json::object entry) {
    return run("vault.saveFolderReference", {{"folder", std::move(entry)}});
  }
  // Takes the entry by value, so the entry as first fetched stays unchanged and can be sent again
  // later as a stale update.
  static json::object with(json::object entry, std::string_view key, json::value value) {
    entry[key] = std::move(value);
    return entry;
  }
};

// Used as an id that names nothing in the vault until a test writes a file for it.
constexpr const char* kUnknownId = "4f5a6b7c-8d9e-4f0a-9b1c-2d3e4f5a6b7c";

TEST_F(ManifestInvariantsTest, NoOperationSequenceWritesABrokenManifest) {
  struct Sequence {
    const char* name;
    std::function<void()> steps;
  };
  // Each sequence runs in a fresh vault and the manifest on disk is checked after its last step,
  // so a call that answers as expected but writes a broken manifest still fails.
  const std::vector<Sequence> sequences{
      {"stale rename after trash, then permanent delete",
       [&] {
         const auto page = createPage("A");
         const auto item = trashPage(page);
         // The page now stands only in the trash, so an update from the copy fetched before
         // trashing must be refused rather than list it in pages next to its trash item.
         EXPECT_EQ(savePage(with(page, "title", "A renamed")), json::value(false));
         EXPECT_EQ(run("vault.permanentlyDeleteTrashItem", {{"itemId", item.at("id")}}),
                   json::value(true));
         // Deleting for good removes the trash item, and the refused rename left nothing in pages.
         EXPECT_TRUE(manifest().at("pages").as_array().empty());
       }},
      {"stale folder update after its folder was trashed",
       [&] {
         const auto folder = createFolder("F");
         trashFolder(folder);
         // The folder now stands only in the trash; the copy fetched before must not bring it
         // back.
         EXPECT_EQ(saveFolder(with(folder, "name", "F renamed")), json::value(false));
       }},
      {"stale page update after its folder was trashed",
       [&] {
         const auto folder = createFolder("F");
         const auto page = createPage("In", {{"parentId", folder.at("id")}});
         trashFolder(folder);
         // The page's folder is gone from folders, so saving the page with that parentId would
         // point at a missing parent.
         EXPECT_EQ(savePage(with(page, "title", "In renamed")), json::value(false));
       }},
      {"folder moved into itself or a descendant",
       [&] {
         const auto f = createFolder("F");
         const auto g = createFolder("G", {{"parentId", f.at("id")}});
         const auto h = createFolder("H", {{"parentId", g.at("id")}});
         // The chain is f > g > h; f under itself, f under h and g under h would each close a
         // cycle.
         EXPECT_EQ(saveFolder(with(f, "parentId", f.at("id"))), json::value(false));
         EXPECT_EQ(saveFolder(with(f, "parentId", h.at("id"))), json::value(false));
         EXPECT_EQ(saveFolder(with(g, "parentId", h.at("id"))), json::value(false));
         // Nothing sits beneath h, so moving it directly under its grandparent f keeps a tree and
         // is accepted.
         EXPECT_EQ(saveFolder(with(h, "parentId", f.at("id"))), json::value(true));
         EXPECT_NE(logText().find("cannot move into itself or a folder beneath it"),
                   std::string::npos);
       }},
      {"parent that names no folder",
       [&] {
         const auto page = createPage("P");
         const auto folder = createFolder("F");
         EXPECT_EQ(savePage(with(page, "parentId", kUnknownId)), json::value(false));
         // A page's id names no folder, so it cannot serve as a parent.
         EXPECT_EQ(savePage(with(page, "parentId", page.at("id"))), json::value(false));
         EXPECT_EQ(saveFolder(with(folder, "parentId", kUnknownId)), json::value(false));
         // A refused creation answers null rather than false.
         EXPECT_TRUE(
             run("page.createFolder", {{"name", "G"}, {"options", {{"parentId", kUnknownId}}}})
                 .is_null());
         EXPECT_EQ(savePage(with(page, "parentId", folder.at("id"))), json::value(true));
         // A null parentId puts the page back at the root.
         EXPECT_EQ(savePage(with(page, "parentId", nullptr)), json::value(true));
       }},
      {"duplicate restore",
       [&] {
         const auto item = trashPage(createPage("A"));
         EXPECT_EQ(run("vault.restoreFromTrash", {{"itemId", item.at("id")}}), json::value(true));
         // The first restore took the item out of the trash, so the second finds nothing and must
         // not list the page twice.
         EXPECT_EQ(run("vault.restoreFromTrash", {{"itemId", item.at("id")}}), json::value(false));
       }},
      {"restore of a page whose file is gone",
       [&] {
         const auto page = createPage("A");
         const auto item = trashPage(page);
         // Removes the page file while its item sits in the trash, so a restore would list a page
         // without its file.
         std::filesystem::remove(vault / std::string(page.at("filename").as_string()));
         EXPECT_EQ(run("vault.restoreFromTrash", {{"itemId", item.at("id")}}), json::value(false));
         // Permanent deletion still succeeds and takes the item out, so the final check finds no
         // trashed page without its file.
         EXPECT_EQ(run("vault.permanentlyDeleteTrashItem", {{"itemId", item.at("id")}}),
                   json::value(true));
       }},
      {"entry for a missing file",
       [&] {
         // A file named after the id "package" now exists, yet the save below is still refused, so
         // such a file alone is not enough.
         writeText(vault / "package.json", "{}");
         EXPECT_EQ(savePage({{"id", kUnknownId}, {"title", "Ghost"}}), json::value(false));
         EXPECT_EQ(savePage({{"id", "package"}, {"title", "Ghost"}}), json::value(false));
         EXPECT_NE(logText().find("has no page file"), std::string::npos);
         // Once a file exists for the unknown id, the same kind of save succeeds.
         writeText(vault / (std::string(kUnknownId) + ".json"), "{}");
         EXPECT_EQ(savePage({{"id", kUnknownId}, {"title", "Found"}}), json::value(true));
       }},
      {"one id as page and folder",
       [&] {
         const auto page = createPage("P");
         const auto folder = createFolder("F");
         // Gives the folder's id a page file, so the refusal below can only come from that id
         // already standing as a folder.
         writeText(vault / (std::string(folder.at("id").as_string()) + ".json"), "{}");
         EXPECT_EQ(savePage({{"id", folder.at("id")}, {"title", "Clash"}}), json::value(false));
         EXPECT_EQ(saveFolder({{"id", page.at("id")}, {"name", "Clash"}}), json::value(false));
       }},
  };
  // Removing and recreating the vault keeps one sequence's entries out of the next; SCOPED_TRACE
  // names the sequence in any failure.
  for (const auto& [name, steps] : sequences) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(vault);
    createVault();
    steps();
    EXPECT_EQ(brokenPromises(manifest(), vault), std::set<std::string>{});
  }
}

TEST_F(ManifestInvariantsTest, ABrokenManifestIsReadSafelyAndOnlyNewBreaksAreRefused) {
  const auto page = createPage("Orphan");
  // A copy edited so the page's parent "gone" names no folder, and folders a and b are each
  // other's parent.
  auto edited = manifest();
  edited["pages"].as_array()[0].as_object()["parentId"] = "gone";
  edited["folders"] = json::array{{{"id", "a"}, {"name", "A"}, {"parentId", "b"}},
                                  {{"id", "b"}, {"name", "B"}, {"parentId", "a"}}};
  writeText(manifestPath, vantelo::json::stringify(edited));
  // Three breaks: the page's missing parent, and the cycle reported once from a and once from b.
  const auto before = brokenPromises(manifest(), vault);
  ASSERT_EQ(before.size(), 3u);

  // Loading still returns both folders despite the cycle.
  EXPECT_EQ(run("vault.loadVaultFolders", {}).as_array().size(), 2u);
  // Updates that keep an entry where it was still work, and repair nothing.
  auto orphan = edited["pages"].at(0).as_object();
  // The stored parent "gone" is sent back unchanged; only the title differs.
  EXPECT_EQ(savePage(with(orphan, "title", "Renamed")), json::value(true));
  EXPECT_EQ(saveFolder({{"id", "a"}, {"name", "A2"}, {"parentId", "b"}}), json::value(true));
  // The old missing parent stays as it was.
  EXPECT_EQ(manifest().at("pages").at(0).at("parentId"), json::value("gone"));
  // New breaks are refused, even next to old ones.
  EXPECT_EQ(saveFolder({{"id", "c"}, {"name", "C"}, {"parentId", "gone"}}), json::value(false));
  EXPECT_EQ(saveFolder({{"id", "a"}, {"name", "A2"}, {"parentId", "a"}}), json::value(false));
  // Exactly the three breaks from before remain: nothing new, nothing repaired.
  EXPECT_EQ(brokenPromises(manifest(), vault), before);
  // Walks over the cycle end, bounded by their own clock.
  const auto answers = [](std::function<json::value()> call) {
    auto state = std::make_shared<std::promise<json::value>>();
    auto answer = state->get_future();
    std::thread([state, call] { state->set_value(call()); }).detach();
    if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // A walk that never ends cannot be stopped: the process ends with the failure.
      std::fprintf(stderr, "FAILED: a walk over the folder cycle did not end within 5 s\n");
      // _Exit ends the process at once, without running exit handlers or destructors.
      std::_Exit(1);
    }
    return answer.get();
  };
  // Creating under a has to deal with a's ancestors, which loop through b; the call must end and
  // create the folder.
  EXPECT_TRUE(
      answers([&] {
        return run("page.createFolder", {{"name", "Under a"}, {"options", {{"parentId", "a"}}}});
      }).is_object());
  // Only the id is passed. a, b and the folder just created under a are the three folders at or
  // below a, and three entries are expected back.
  EXPECT_EQ(answers([&] { return trashFolder(json::object{{"id", "a"}}); }).as_array().size(), 3u);
}

// A hand-edited trash can hold a folder whose old parent now sits beneath it:
// restoring it there would close a cycle, so the restore is refused.
TEST_F(ManifestInvariantsTest, ARestoreThatWouldMakeAFolderCycleIsRefused) {
  struct Case {
    const char* name;
    json::array folders;  // in the tree; the trashed folder `a` had `b` as its parent
  };
  // In the first case b sits directly under a; in the second, a > c > b.
  const std::vector<Case> cases{
      {"the old parent directly below", {{{"id", "b"}, {"name", "B"}, {"parentId", "a"}}}},
      {"the old parent further below",
       {{{"id", "c"}, {"name", "C"}, {"parentId", "a"}},
        {{"id", "b"}, {"name", "B"}, {"parentId", "c"}}}},
  };
  for (const auto& [name, folders] : cases) {
    SCOPED_TRACE(name);
    auto edited = manifest();
    edited["folders"] = folders;
    // Trash item t holds folder a with original parent b; restoring a under b would make a its own
    // ancestor.
    edited["trash"] =
        json::array{{{"id", "t"},
                     {"type", "folder"},
                     {"originalParentId", "b"},
                     {"originalData", {{"id", "a"}, {"name", "A"}, {"parentId", "b"}}}}};
    writeText(manifestPath, vantelo::json::stringify(edited));
    // Compared as bytes, so any write at all, even one keeping the same entries, fails the check.
    const auto before = readFile(manifestPath);

    EXPECT_EQ(run("vault.restoreFromTrash", {{"itemId", "t"}}), json::value(false));

    EXPECT_EQ(readFile(manifestPath), before);
    EXPECT_NE(logText().find("folder a would sit inside itself"), std::string::npos);
  }
}

TEST_F(ManifestInvariantsTest, RacingRestoresAndDeletionsOfOneItemHaveOneWinner) {
  // Each pairing runs ten times in one vault that keeps growing, giving the threads many chances
  // to interleave.
  for (const bool againstDelete : {true, false}) {
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(std::string(againstDelete ? "restore vs delete" : "restore vs restore") +
                   " round " + std::to_string(round));
      // A new page and trash item each round, so both threads aim at an item no earlier call has
      // touched.
      const auto page = createPage("A");
      const auto item = trashPage(page);
      json::value first;
      json::value second;
      // Each thread writes only its own result; both joins come before either is read.
      std::thread a([&] { first = run("vault.restoreFromTrash", {{"itemId", item.at("id")}}); });
      std::thread b([&] {
        second = run(againstDelete ? "vault.permanentlyDeleteTrashItem" : "vault.restoreFromTrash",
                     {{"itemId", item.at("id")}});
      });
      a.join();
      b.join();
      // The two answers must differ: one call succeeds and the other is refused.
      EXPECT_NE(first, second) << "exactly one wins";
      EXPECT_EQ(brokenPromises(manifest(), vault), std::set<std::string>{});
    }
  }
}

// A crash between a deletion's manifest write and its file removal leaves at
// most an unlisted file, never a listed page without its file.
TEST_F(ManifestInvariantsTest, ACrashDuringADeletionNeverLeavesAListedPageWithoutItsFile) {
  struct Deletion {
    const char* name;
    std::function<json::object(const json::value& page)> arrange;  // the call's arguments
    const char* command;
  };
  const std::vector<Deletion> deletions{
      {"deletePage",
       [&](const json::value& page) {
         return json::object{{"pageId", page.at("id")}};
       },
       "page.deletePage"},
      {"permanentlyDeleteTrashItem",
       [&](const json::value& page) {
         // The page is trashed here, before the crash is armed, and the resulting item is the one
         // deleted.
         return json::object{{"itemId", trashPage(page).at("id")}};
       },
       "vault.permanentlyDeleteTrashItem"},
      {"emptyTrash",
       [&](const json::value& page) {
         trashPage(page);
         // Emptying the trash needs only vaultPath, which run adds.
         return json::object{};
       },
       "vault.emptyTrash"},
  };
  for (const auto& [name, arrange, command] : deletions) {
    // Arms a crash after each of the first twelve steps counted by files in turn, so it strikes at
    // each point the deletion reaches.
    for (std::size_t step = 0; step < 12; ++step) {
      SCOPED_TRACE(std::string(name) + " crashing after step " + std::to_string(step));
      // Clears the previous round's faults so resetting the vault and creating the page run
      // uncrashed.
      files->clearFaults();
      std::filesystem::remove_all(vault);
      createVault();
      const auto page = createPage("A");
      auto args = arrange(page);
      files->crashAfter(step);
      // The answer is ignored: a crashed call may not finish.
      run(command, std::move(args));
      // The check then reads what the disk holds after the restart.
      files->restartAfterCrash();
      EXPECT_EQ(brokenPromises(manifest(), vault), std::set<std::string>{});
    }
  }
}

}  // namespace
}  // namespace vantelo::testing
