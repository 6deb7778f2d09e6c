/*
 * Drives HistoryStore directly through a Store wrapper that owns a temporary folder, a movable
 * clock and a log sink. Tests record page texts and read them back through versions, read, latest
 * and deletedPages. Some also open the SQLite file read-only to check delta-chain depth, row sizes
 * or total bytes. Time-based rules are exercised by moving `now` instead of sleeping: the minute
 * hold on saves, age-tier thinning and expiry of deleted pages. flush is called before the file is
 * inspected or when a held save must land.
 */
#include "vantelo/core/history_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <string>
#include <vector>

#include "history/retention.hpp"
#include "support/temp_folder.hpp"

namespace vantelo::core {
namespace {

using history::kDayMs;
using history::kDeletedKeepMs;
using history::kHourMs;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// Fixed ids shared by the tests; the vault id must be usable as a file name, which the refused-ids
// test relies on.
constexpr std::string_view kVault = "0b9c1c9e-5d0a-4a49-9a5e-2d8a0c8f1e01";
constexpr std::string_view kPage = "5f0e4d3c-2b1a-4098-8776-655443322110";
// The clock's starting value in milliseconds; tests move time by adding offsets to it.
constexpr std::int64_t kStart = 1'800'000'000'000;

/** A page file of `blocks` paragraphs, one of which (`edited`) says `word`. */
std::string pageText(int blocks, int edited = -1, std::string_view word = "") {
  // Numbers vary per block as i * 7919 % 1000: block 1 says "Paragraph 919" and block 2 "Paragraph
  // 838". With the default edited of -1, no block gets the extra word.
  std::string text =
      "{\n  \"version\": \"1.0.0\",\n  \"page\": {\n    \"title\": \"Notes\",\n"
      "    \"content\": {\n      \"children\": [\n";
  for (int i = 0; i < blocks; ++i) {
    text += "        {\"id\": \"block-" + std::to_string(i) + "\", \"text\": \"Paragraph " +
            std::to_string(i * 7919 % 1000) + " about the quarterly plan and its owners" +
            (i == edited ? std::string(" ") + std::string(word) : "") + "\"}" +
            (i + 1 < blocks ? ",\n" : "\n");
  }
  return text + "      ]\n    }\n  }\n}\n";
}

// The store's callbacks capture this, so the wrapper owns everything they touch. Members are
// destroyed in reverse order, so store goes before logs and now.
struct Store {
  TempFolder root;
  // The store's only source of time: assigning it or adding to it moves the store's clock.
  std::atomic<std::int64_t> now{kStart};
  std::vector<std::string> logs;
  std::unique_ptr<HistoryStore> store;

  // Defaults: a full snapshot every 32 versions and a budget of 1 << 30 bytes, which is 1 GiB.
  explicit Store(int snapshotEvery = 32, std::uint64_t budget = std::uint64_t{1} << 30) {
    HistoryStoreOptions options;
    options.folder = root / "history";
    options.clock = [this] { return now.load(); };
    options.log = [this](std::string_view line) { logs.emplace_back(line); };
    options.snapshotEvery = snapshotEvery;
    options.budgetBytes = budget;
    store = std::make_unique<HistoryStore>(std::move(options));
  }
  // Lets tests write store->record as if the wrapper were the store pointer.
  HistoryStore* operator->() { return store.get(); }
  std::filesystem::path file() const { return store->fileOf(kVault); }
};

/** The longest delta chain in a history file. */
std::int64_t deepestChain(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT max(depth) FROM versions", -1, &query, nullptr);
  sqlite3_step(query);
  const auto depth = sqlite3_column_int64(query, 0);
  sqlite3_finalize(query);
  sqlite3_close(db);
  return depth;
}

// Fourteen texts: five special ones, including an empty text and bytes with a NUL and 0xff, plus
// nine one-word edits. With snapshotEvery 4, no delta chain may reach depth 4.
TEST(HistoryStore, EveryVersionReadsBackByteIdenticalThroughItsDeltaChain) {
  Store store(/*snapshotEvery=*/4);
  std::vector<std::string> texts{pageText(40), pageText(40, 3, "draft"), "",
                                 pageText(40, 3, "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80"),
                                 std::string("\0binary\xff", 8)};
  for (int i = 0; i < 9; ++i) texts.push_back(pageText(40, i, "edit " + std::to_string(i)));
  for (const auto& text : texts) {
    // Reason "restore" rather than "save", so no minute hold merges these versions a second apart.
    store->record(kVault, kPage, text, "restore");
    store.now += 1000;
  }
  const auto versions = store->versions(kVault, kPage);
  ASSERT_EQ(versions.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Versions come back newest first, so text i, recorded i-th, sits at index size - 1 - i.
    const auto& version = versions[texts.size() - 1 - i];  // newest first
    EXPECT_EQ(version.size, texts[i].size());
    EXPECT_EQ(version.reason, "restore");
    EXPECT_EQ(store->read(kVault, kPage, version.versionId), texts[i]) << i;
  }
  EXPECT_EQ(store->latest(kVault, kPage), texts.back());
  EXPECT_LT(deepestChain(store.file()), 4);
  // A version is read only under its own page.
  EXPECT_EQ(store->read(kVault, "another", versions[0].versionId), std::nullopt);
  // Nothing logged means no read or write failed along the way.
  EXPECT_TRUE(store.logs.empty());
}

// The second save comes two minutes later, so it is not held. Its stored row, a delta against a
// 200-block page, must be at most 200 bytes.
TEST(HistoryStore, ASmallEditCostsAFewHundredBytes) {
  Store store;
  store->record(kVault, kPage, pageText(200), "save");
  // Flushes so the file size is taken after the first version is written.
  store->flush();
  const auto before = std::filesystem::file_size(store.file());
  store.now += 2 * 60'000;
  store->record(kVault, kPage, pageText(200, 120, "tomorrow"), "save");
  store->flush();
  sqlite3* db = nullptr;
  sqlite3_open_v2(store.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT length(data) FROM versions ORDER BY id DESC LIMIT 1", -1, &query,
                     nullptr);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  // The message is built only if this fails, and shows the full page size for comparison.
  EXPECT_LE(sqlite3_column_int64(query, 0), 200) << "page of " << pageText(200).size() << " bytes";
  sqlite3_finalize(query);
  sqlite3_close(db);
  EXPECT_GT(before, 0u);
}

TEST(HistoryStore, SavesAreKeptAtMostOnceAMinuteWithTheLastOneHeld) {
  Store store;
  // Sets the clock to an absolute offset from kStart before each save.
  const auto save = [&](std::int64_t at, std::string_view word) {
    store.now = kStart + at;
    store->record(kVault, kPage, pageText(5, 1, word), "save");
  };
  save(0, "a");
  save(10'000, "b");
  save(59'999, "c");  // one short of the minute: held, replacing "b"
  EXPECT_EQ(store->latest(kVault, kPage), pageText(5, 1, "c"));
  // Writes the held save "c" as its own version.
  store->flush();
  auto versions = store->versions(kVault, kPage);
  // "b" was replaced by "c" while held, leaving "c" and "a".
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(store->read(kVault, kPage, versions[0].versionId), pageText(5, 1, "c"));
  EXPECT_EQ(store->read(kVault, kPage, versions[1].versionId), pageText(5, 1, "a"));

  save(60'000, "d");  // a minute after the last kept save: kept at once
  save(60'001, "d");  // identical text is never a new version
  // A non-save reason with unchanged text adds nothing either, so the total is "a", "c" and "d".
  store->record(kVault, kPage, pageText(5, 1, "d"), "trash");
  store->flush();
  versions = store->versions(kVault, kPage);
  ASSERT_EQ(versions.size(), 3u);
  EXPECT_EQ(store->read(kVault, kPage, versions[0].versionId), pageText(5, 1, "d"));
}

// A record with another reason first commits the held save "b" as a version, then records its own
// text, giving three versions.
TEST(HistoryStore, AnotherReasonKeepsTheHeldSaveFirst) {
  Store store;
  store->record(kVault, kPage, pageText(5, 1, "a"), "save");
  store.now += 1000;
  store->record(kVault, kPage, pageText(5, 1, "b"), "save");  // held
  store->record(kVault, kPage, pageText(5, 1, "outside"), "outside");
  const auto versions = store->versions(kVault, kPage);
  ASSERT_EQ(versions.size(), 3u);
  EXPECT_EQ(versions[0].reason, "outside");
  EXPECT_EQ(store->read(kVault, kPage, versions[1].versionId), pageText(5, 1, "b"));
}

// Ages at the edge of each tier. `now` sits half past noon, so the rows'
// pairs share an hour, a day or a week exactly where their comments say.
TEST(HistoryRetention, ThinsByAgeTier) {
  // 400 days, 12 hours and 30 minutes. Going back a whole week leaves 12:30, and one more hour
  // gives 11:30 on the same day.
  constexpr std::int64_t now = 400 * kDayMs + 12 * kHourMs + 30 * 60'000;
  constexpr std::int64_t week = 7 * kDayMs;
  constexpr std::int64_t quarter = 90 * kDayMs;
  struct Case {
    const char* name;
    std::vector<std::int64_t> ages;
    std::vector<bool> kept;
  };
  // Read together, the cases mean: the newest version is always kept; under a day every version
  // stays; from a day old one per hour; from a week old one per day; from 90 days old one per
  // week; and within a shared slot the newer one wins.
  const std::vector<Case> cases{
      {"nothing", {}, {}},
      {"the newest stays however old", {200 * kDayMs, 200 * kDayMs + 1}, {true, false}},
      {"under a day, one hour: all", {60'000, kDayMs - 2, kDayMs - 1}, {true, true, true}},
      {"a day old, one hour: the newer", {60'000, kDayMs, kDayMs + 1}, {true, true, false}},
      {"a day old, two hours", {60'000, kDayMs, kDayMs + kHourMs}, {true, true, true}},
      {"under a week, one day, two hours",
       {60'000, week - 1 - kHourMs, week - 1},
       {true, true, true}},
      {"a week old, one day, two hours", {60'000, week, week + kHourMs}, {true, true, false}},
      {"under 90 days, one week, two days",
       {60'000, quarter - 1 - kDayMs, quarter - 1},
       {true, true, true}},
      {"90 days old, one week, two days", {60'000, quarter, quarter + kDayMs}, {true, true, false}},
  };
  for (const auto& c : cases) {
    std::vector<std::int64_t> savedAt;
    for (const auto age : c.ages) savedAt.push_back(now - age);
    // keptVersions returns one bool per saved time, in the same order as its input.
    EXPECT_EQ(history::keptVersions(savedAt, now), c.kept) << c.name;
  }
}

TEST(HistoryRetention, OldVersionsAreThinnedAndTheKeptOnesStillDecode) {
  // Reason "merge" is not a save, so all thirty are recorded as versions; flushing and then
  // recording at kStart runs the thinning.
  Store store(/*snapshotEvery=*/32);
  // 30 versions a minute apart within one hour two days ago: the newest of them survives.
  store.now = kStart - 2 * kDayMs;
  std::vector<std::string> texts;
  for (int i = 0; i < 30; ++i) {
    texts.push_back(pageText(20, i % 20, "v" + std::to_string(i)));
    store->record(kVault, kPage, texts.back(), "merge");
    store.now += 60'000;
  }
  store->flush();
  store.now = kStart;
  store->record(kVault, kPage, pageText(20, 0, "today"), "merge");
  const auto versions = store->versions(kVault, kPage);
  ASSERT_EQ(versions.size(), 2u);
  for (const auto& version : versions) {
    const auto text = store->read(kVault, kPage, version.versionId);
    ASSERT_TRUE(text.has_value());
    // Each kept version still decodes to its recorded size even after its neighbours were dropped.
    EXPECT_EQ(text->size(), version.size);
  }
  EXPECT_EQ(store->read(kVault, kPage, versions.back().versionId), texts.back())
      << "the newest of its hour is the one kept";
  EXPECT_TRUE(store.logs.empty());
}

TEST(HistoryStore, ABudgetDropsTheOldestVersionsButNeverAPagesNewest) {
  // 20 pages × 12 versions × 4000 bytes is 960,000 bytes of raw text against a budget of 262,144
  // bytes.
  constexpr std::uint64_t budget = 256 * 1024;
  Store store(/*snapshotEvery=*/8, budget);
  std::vector<std::string> newest;
  for (int page = 0; page < 20; ++page) {
    const std::string id = "page-" + std::to_string(page);
    for (int i = 0; i < 12; ++i) {
      std::string text;
      // Incompressible text, so the budget is really reached.
      std::uint64_t seed = static_cast<std::uint64_t>(page * 1000 + i) * 2654435761u + 1;
      for (int k = 0; k < 4000; ++k) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // seed >> 59 leaves 0..31, so each byte is one of 32 characters from 'a' upward.
        text += static_cast<char>('a' + (seed >> 59));
      }
      store->record(kVault, id, text, "import");
      store.now += 1000;
      if (i == 11) newest.push_back(text);
    }
  }
  store->flush();
  // Budget maintenance runs only after the budget is set and a record follows.
  store->setBudget(budget);
  store->record(kVault, "page-0", "trigger", "import");  // maintenance runs after a record
  store->flush();
  sqlite3* db = nullptr;
  sqlite3_open_v2(store.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT sum(length(data)) FROM versions", -1, &query, nullptr);
  sqlite3_step(query);
  // The sum of stored row bytes must fit the budget.
  EXPECT_LE(static_cast<std::uint64_t>(sqlite3_column_int64(query, 0)), budget);
  sqlite3_finalize(query);
  sqlite3_close(db);
  // Page 0 is skipped because its latest text is now "trigger".
  for (int page = 1; page < 20; ++page) {
    EXPECT_EQ(store->latest(kVault, "page-" + std::to_string(page)), newest[page]) << page;
    // Whatever older version is left still decodes.
    for (const auto& version : store->versions(kVault, "page-" + std::to_string(page))) {
      EXPECT_TRUE(store->read(kVault, "page-" + std::to_string(page), version.versionId));
    }
  }
  // front() is reached only on failure, when logs has at least one entry.
  EXPECT_TRUE(store.logs.empty()) << store.logs.front();
}

// A record with reason "delete" marks the page deleted at that time, with its title taken from the
// text.
TEST(HistoryStore, APageDeletedForEverStaysRestorableForThirtyDays) {
  Store store;
  const std::string text = pageText(3);
  store->record(kVault, kPage, text, "delete");
  store->flush();
  struct Case {
    std::int64_t age;
    bool listed;
  };
  for (const auto& [age, listed] :
       std::vector<Case>{{0, true}, {kDeletedKeepMs - 1, true}, {kDeletedKeepMs, false}}) {
    store.now = kStart + age;
    const auto deleted = store->deletedPages(kVault);
    ASSERT_EQ(deleted.size(), listed ? 1u : 0u) << age;
    if (listed) {
      EXPECT_EQ(deleted[0].pageId, kPage);
      EXPECT_EQ(deleted[0].title, "Notes");
      EXPECT_EQ(deleted[0].deletedAt, kStart);
    }
  }
  // A page put back is no longer deleted.
  store.now = kStart + 1000;
  // Recording with reason "restore" clears the deleted mark, even though the text is unchanged.
  store->record(kVault, kPage, text, "restore");
  EXPECT_TRUE(store->deletedPages(kVault).empty());
  // Deleted again at kStart + 1000, so expiry now falls at kStart + 1000 + kDeletedKeepMs.
  store->record(kVault, kPage, text, "delete");

  // Thirty days on, maintenance forgets the page and its versions.
  store.now = kStart + 1000 + kDeletedKeepMs;
  store->setBudget(std::uint64_t{1} << 30);  // maintenance is due again
  // The record on an unrelated page is what runs maintenance.
  store->record(kVault, "other-page", "x", "import");
  store->flush();
  EXPECT_TRUE(store->versions(kVault, kPage).empty());
  EXPECT_EQ(store->latest(kVault, kPage), std::nullopt);
}

// 8192 bytes of 'x' stand where the history file belongs. The next record moves them aside under a
// name containing ".damaged-", starts a new file, and logs one "moved aside" line.
TEST(HistoryStore, ADamagedFileIsSetAsideAndANewOneMade) {
  Store store;
  std::filesystem::create_directories(store.file().parent_path());
  const std::string garbage(8192, 'x');
  writeFile(store.file(), garbage);
  store->record(kVault, kPage, pageText(3), "save");
  store->flush();
  EXPECT_EQ(store->latest(kVault, kPage), pageText(3));
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(store.file().parent_path())) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
      aside.push_back(entry.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), garbage);
  ASSERT_EQ(store.logs.size(), 1u);
  EXPECT_NE(store.logs[0].find("moved aside"), std::string::npos);
}

TEST(HistoryStore, FolderAndFileArePrivate) {
  Store store;
  store->record(kVault, kPage, pageText(3), "save");
  store->flush();
  struct stat info {};
  ASSERT_EQ(::stat(store.file().parent_path().c_str(), &info), 0);
  // Only the owner may use the folder (0700) and read or write the file (0600).
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(store.file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Each id in the list is refused: record does nothing, fileOf is empty, latest is nullopt, and
// neither the history folder nor an escape file is created. The 65-character id fails by length
// alone.
TEST(HistoryStore, VaultIdsThatCannotNameAFileAreRefused) {
  for (const std::string& id :
       std::vector<std::string>{"", "..", "../escape", "a/b", "/abs", "a\\b", "id with space",
                                "x.sqlite3", std::string("nul\0id", 6), std::string(65, 'a')}) {
    Store store;
    store->record(id, kPage, "text", "save");
    store->flush();
    EXPECT_TRUE(store->fileOf(id).empty()) << id;
    EXPECT_EQ(store->latest(id, kPage), std::nullopt) << id;
    EXPECT_FALSE(std::filesystem::exists(store.root / "history")) << id;
    EXPECT_FALSE(std::filesystem::exists(store.root / "escape.sqlite3")) << id;
  }
}

// clear drops every page's versions and the deleted list for the vault, and recording works again
// afterwards.
TEST(HistoryStore, ClearForgetsEveryVersion) {
  Store store;
  store->record(kVault, kPage, pageText(3), "delete");
  store->record(kVault, "other", pageText(4), "save");
  EXPECT_TRUE(store->clear(kVault));
  EXPECT_TRUE(store->versions(kVault, kPage).empty());
  EXPECT_TRUE(store->deletedPages(kVault).empty());
  store->record(kVault, kPage, pageText(5), "save");
  EXPECT_EQ(store->versions(kVault, kPage).size(), 1u);
}

}  // namespace
}  // namespace vantelo::core
