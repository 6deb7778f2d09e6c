// Entry changes are made durable by the manifest's journal: the manifest
// itself is written only once changes pause (here: only at flush), and what
// a crash leaves (the old manifest and the journal) opens as the vault the
// engine acknowledged. A torn last record is cut; a journal damaged before its
// end is set aside with the manifest, never half applied.

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

using namespace std::chrono_literals;

class ManifestJournalTest : public EngineTest {
 public:  // for the operation table
  // The page and folder are made by the fixture's engine, so they stand in the manifest itself
  // before journaling starts and appear in every replay.
  void SetUp() override {
    createVault();
    pageId = std::string(createPage("Target").at("id").as_string());
    folderId = std::string(createFolder("Folder").at("id").as_string());
    // Never on its own within a test: only flush() and the end write it out.
    journaling.emplace(core::EngineConfig{appData, {home}, 1h}, files);
  }

  // Log lines are appended to lines without separators, enough for the search for "Failed".
  json::value callJournaling(std::string_view name, json::object args = {}) {
    args["vaultPath"] = vaultPath;
    return journaling->run(name, args, [this](std::string_view line) { lines += line; });
  }

  /** Everything a reader of the vault sees, as `source` answers for the vault at `path`. */
  static json::object stateOf(core::EngineCommands& source, const std::string& path,
                              std::string* log = nullptr) {
    // With no log given, lines are dropped; otherwise each one gets a newline.
    const core::LogSink sink = [log](std::string_view line) {
      if (log != nullptr) *log += std::string(line) + "\n";
    };
    json::object state;
    // Keyed by command name, so two states compare equal only when all four answers match.
    for (const auto* name : {"vault.loadVaultPages", "vault.loadVaultFolders",
                             "vault.loadVaultTrash", "page.loadLinkIndex"}) {
      state[name] = source.run(name, {{"vaultPath", path}}, sink);
    }
    return state;
  }

  /** What a process killed now leaves on disk, opened by a fresh engine. */
  json::object stateAfterACrash(std::string* log = nullptr) {
    // Copies the vault while the journaling engine still runs, so the copy holds the manifest as
    // last written plus the journal as it stands; the counter gives each crash its own directory.
    const auto copy = root / ("crashed-" + std::to_string(++crashes));
    std::filesystem::copy(vault, copy, std::filesystem::copy_options::recursive);
    // A second engine, given no write delay, opens the copy and must replay what it holds.
    core::EngineCommands fresh{core::EngineConfig{appData, {home}}, files};
    return stateOf(fresh, copy.string(), log);
  }

  std::filesystem::path journalPath() const { return vault / ".vantelo" / "vault.journal"; }

  std::string pageId;
  std::string folderId;
  // Set by the "page to trash" change and read by "restore".
  std::string trashItemId;
  std::string lines;
  int crashes = 0;
  // Optional so a test can destroy the engine with reset().
  std::optional<core::EngineCommands> journaling;
};

struct EntryChange {
  const char* name;
  std::function<void(ManifestJournalTest&)> run;
};

json::object linkingTo(std::string_view target) {
  json::object content = titleContent();
  content["children"].as_array().push_back(
      {{"element", "link"}, {"id", "l1"}, {"data", {{"targetPageId", target}}}});
  return content;
}

TEST_F(ManifestJournalTest, EachKindOfEntryChangeSurvivesACrashBeforeTheManifestIsWritten) {
  // The changes run in order on one vault and build on one another: restore needs trashItemId from
  // "page to trash", and the deletions take whatever trash and pages earlier changes left.
  const std::vector<EntryChange> changes{
      {"create page",
       [](auto& t) {
         t.callJournaling("page.createPage",
                          {{"title", "New"}, {"options", {{"content", titleContent()}}}});
       }},
      {"rename and move page",
       [](auto& t) {
         // Starts from the entry as the engine lists it, so only title and parent change.
         auto entry = t.callJournaling("vault.loadVaultPages").as_array()[0].as_object();
         entry["title"] = "Renamed";
         entry["parentId"] = t.folderId;
         t.callJournaling("vault.savePageReference", {{"page", entry}});
       }},
      {"create folder",
       [](auto& t) {
         t.callJournaling("page.createFolder", {{"name", "G"}});
       }},
      {"link change",
       [](auto& t) {
         const auto source = t.callJournaling(
             "page.createPage", {{"title", "Source"}, {"options", {{"content", titleContent()}}}});
         // The new page gains a link to the target page, which the link index must show after
         // replay.
         t.callJournaling("page.savePage", {{"pageId", source.at("pageRef").at("id")},
                                            {"content", linkingTo(t.pageId)}});
       }},
      {"page to trash",
       [](auto& t) {
         const auto item = t.callJournaling("vault.movePageToTrash", {{"pageId", t.pageId}});
         t.trashItemId = std::string(item.at("id").as_string());
       }},
      {"restore",
       [](auto& t) {
         t.callJournaling("vault.restoreFromTrash", {{"itemId", t.trashItemId}});
       }},
      {"folder to trash",
       [](auto& t) {
         t.callJournaling("vault.moveFolderToTrash", {{"folderId", t.folderId}});
       }},
      {"permanent deletion",
       [](auto& t) {
         const auto trash = t.callJournaling("vault.loadVaultTrash").as_array();
         t.callJournaling("vault.permanentlyDeleteTrashItem", {{"itemId", trash[0].at("id")}});
       }},
      {"empty trash", [](auto& t) { t.callJournaling("vault.emptyTrash"); }},
      {"delete page",
       [](auto& t) {
         const auto pages = t.callJournaling("vault.loadVaultPages").as_array();
         t.callJournaling("page.deletePage", {{"pageId", pages[0].at("id")}});
       }},
      {"batch of entries",
       [](auto& t) {
         t.callJournaling("vault.addEntries",
                          {{"folders", json::array{{{"id", "b0000000-0000-4000-8000-000000000001"},
                                                    {"name", "Batch"}}}},
                           {"pages", json::array()}});
       }},
  };
  // Read once, so no change in the list may write the manifest, not only the latest.
  const std::string manifestBefore = readFile(manifestPath);
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    const auto before = stateOf(*journaling, vaultPath);
    change.run(*this);
    const auto acknowledged = stateOf(*journaling, vaultPath);
    // A change that altered nothing would pass the crash check trivially.
    EXPECT_NE(acknowledged, before) << "the change did nothing";
    EXPECT_EQ(readFile(manifestPath), manifestBefore) << "the whole manifest was written";
    // The copy, opened fresh, must show exactly what the running engine answered.
    EXPECT_EQ(stateAfterACrash(), acknowledged);
  }
  EXPECT_EQ(lines.find("Failed"), std::string::npos) << lines;
}

TEST_F(ManifestJournalTest, TheWriteOutPutsEverythingInTheManifestAndEmptiesTheJournal) {
  callJournaling("page.createFolder", {{"name", "G"}});
  callJournaling("vault.movePageToTrash", {{"pageId", pageId}});
  // Both changes sit in the journal before the write-out.
  ASSERT_GT(std::filesystem::file_size(journalPath()), 0u);
  const auto acknowledged = stateOf(*journaling, vaultPath);

  // flush writes the manifest now instead of after the hour's delay.
  journaling->flush();
  EXPECT_EQ(std::filesystem::file_size(journalPath()), 0u);
  EXPECT_EQ(idsOf(manifest().at("folders")), idsOf(acknowledged.at("vault.loadVaultFolders")));
  EXPECT_EQ(idsOf(manifest().at("trash")), idsOf(acknowledged.at("vault.loadVaultTrash")));
  // After the write-out the copy's journal is empty, so the manifest alone must give the same
  // state.
  EXPECT_EQ(stateAfterACrash(), acknowledged);
}

// The write delay here is an hour: only the size limit can start the write-out.
TEST_F(ManifestJournalTest, AJournalThatReachesItsSizeLimitIsWrittenOutWithoutWaitingForQuiet) {
  auto entry = callJournaling("vault.loadVaultPages").as_array()[0].as_object();
  // Eight titles of 600 KiB make about 4.7 MiB of records, more than the 4 MiB the check below
  // treats as an emptied journal.
  const std::string longTitle(600 * 1024, 'x');
  for (int change = 0; change < 8; ++change) {
    // The number keeps each title different, so every save is a real change.
    entry["title"] = longTitle + std::to_string(change);
    ASSERT_EQ(callJournaling("vault.savePageReference", {{"page", entry}}), json::value(true));
  }
  // Written out means the manifest holds the long title and the journal has shrunk below 4 << 20
  // bytes, 4 MiB.
  const auto writtenOut = [&] {
    return readFile(manifestPath).find(longTitle) != std::string::npos &&
           std::filesystem::file_size(journalPath()) < (std::size_t{4} << 20);
  };
  // The write-out may run in the background, so poll every 20 ms for up to 20 s.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!writtenOut() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(writtenOut()) << "the manifest was not written out, the journal not emptied";
}

TEST_F(ManifestJournalTest, ATornLastRecordIsCutAndTheRecordsBeforeItReplay) {
  const auto kept = callJournaling("page.createFolder", {{"name", "Kept"}});
  // The journal's size after the first whole record, where the second begins.
  const auto keptBytes = std::filesystem::file_size(journalPath());
  callJournaling("page.createFolder", {{"name", "Torn"}});
  // A crash in the middle of the second append.
  std::filesystem::resize_file(journalPath(), keptBytes + 7);

  std::string log;
  const auto state = stateAfterACrash(&log);
  // The setup's folder comes from the manifest and Kept from the replayed record; the 7 bytes of
  // Torn are cut.
  EXPECT_EQ(idsOf(state.at("vault.loadVaultFolders")),
            (std::vector<std::string>{folderId, std::string(kept.at("id").as_string())}));
  EXPECT_NE(log.find("cut after its last whole record"), std::string::npos) << log;
}

TEST_F(ManifestJournalTest, AJournalDamagedInTheMiddleIsSetAsideWithTheManifest) {
  callJournaling("page.createFolder", {{"name", "One"}});
  const auto firstBytes = std::filesystem::file_size(journalPath());
  callJournaling("page.createFolder", {{"name", "Two"}});
  const std::string oldManifest = readFile(manifestPath);
  std::string journal = readFile(journalPath());
  // XOR with 0x20 flips one bit three bytes before the first record ends, inside a record that
  // another follows.
  journal[firstBytes - 3] = static_cast<char>(journal[firstBytes - 3] ^ 0x20);
  // The engine writes out at its end, so it is destroyed first and the crash's files are written
  // back after.
  journaling.reset();
  // What a crash left, with the journal's first record damaged since.
  writeText(manifestPath, oldManifest);
  writeText(journalPath(), journal);

  // The fixture's own engine opens the vault: with the journal damaged before its end, no folders
  // are served, not even the one in the manifest.
  EXPECT_TRUE(call("vault.loadVaultFolders", {{"vaultPath", vaultPath}}).as_array().empty());
  EXPECT_NE(logText().find("damaged in the middle"), std::string::npos) << logText();
  EXPECT_EQ(readFile(manifestPath), oldManifest) << "nothing changes before the user decides";
  EXPECT_EQ(readFile(journalPath()), journal);

  // Rebuilding sets both files aside and builds the manifest from the page files.
  call("vault.rebuildManifest", {{"vaultPath", vaultPath}});
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(vault / ".vantelo")) {
    names.push_back(entry.path().filename().string());
  }
  const auto setAside = [&](std::string_view prefix) {
    return std::count_if(names.begin(), names.end(),
                         [&](const std::string& name) { return name.starts_with(prefix); });
  };
  EXPECT_EQ(setAside("vault.json.damaged-"), 1);
  EXPECT_EQ(setAside("vault.journal.damaged-"), 1);
  // The setup's page file is the only one to rebuild from; no folder comes back.
  EXPECT_EQ(idsOf(call("vault.loadVaultPages", {{"vaultPath", vaultPath}})), std::vector{pageId});
}

TEST_F(ManifestJournalTest, AFailedAppendWritesTheWholeManifestAndTheJournalRecovers) {
  // Journal writes fail after three, so the folder's append fails; createFolder must still succeed
  // by writing the whole manifest.
  files->failWritesAfter(3, journalPath());
  const auto folder = callJournaling("page.createFolder", {{"name", "Whole"}});
  ASSERT_TRUE(folder.is_object()) << lines;
  EXPECT_EQ(idsOf(manifest().at("folders")),
            (std::vector<std::string>{folderId, std::string(folder.at("id").as_string())}));
  files->clearFaults();

  // With faults cleared, the next change goes to the journal again.
  callJournaling("page.createFolder", {{"name", "Journaled"}});
  const auto acknowledged = stateOf(*journaling, vaultPath);
  std::string log;
  EXPECT_EQ(stateAfterACrash(&log), acknowledged);
  // The replay must not meet what the failed append left.
  EXPECT_EQ(log.find("unfinished record"), std::string::npos) << "the torn append was replaced";
}

}  // namespace
}  // namespace vantelo::testing
