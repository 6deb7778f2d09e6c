// Page history figures: bytes a small edit costs, the version list and a
// restore with 1,000,000 versions stored, and the save latency of a 10,000-page
// vault with history on and off. Prints one table; a row over its goal is
// marked. Files go under $VANTELO_BENCH_DIR (default: the temp folder).

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "generated_vault.hpp"
#include "vantelo/core/engine_commands.hpp"
#include "vantelo/core/history_store.hpp"
#include "vantelo/fs/posix_file_system.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::bench {
namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Discards every log line. It is passed to each engine command.
const core::LogSink kQuiet = [](std::string_view) {};

// 100,000 page ids × 10 versions each gives the 1,000,000 rows that fillHistory inserts.
constexpr std::size_t kVersionPages = 100'000;
constexpr std::size_t kVersionsPerPage = 10;

// The subfolder is appended whether or not $VANTELO_BENCH_DIR is set.
stdfs::path benchRoot() {
  const char* configured = std::getenv("VANTELO_BENCH_DIR");
  return (configured != nullptr ? stdfs::path(configured) : stdfs::temp_directory_path()) /
         "vantelo-history-bench";
}

// Ends the run with status 1 when a result isn't what the figures need.
void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "benchmark precondition failed: %s\n", what);
    std::exit(1);
  }
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> samples, double p) {
  std::sort(samples.begin(), samples.end());
  return samples.empty()
             ? 0
             : samples[static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1))];
}

// A goal below zero means the row has none. main marks a row OVER only when its value exceeds a
// goal.
struct Row {
  std::string what;
  double value;
  std::string unit;
  double goal;
};
// Filled in turn by smallEdits, saveLatency and millionVersions, then printed by main.
std::vector<Row> rows;

/** A page file in the engine's shape: `blocks` paragraphs, pretty-printed like the engine writes.
 */
boost::json::value pageFile(std::string_view id, int blocks, int edited, int round) {
  // Only paragraph `edited` gains " Edit <round>.", so two rounds differ in one paragraph. An
  // edited index outside 0..blocks−1 changes nothing.
  boost::json::array children;
  for (int i = 0; i < blocks; ++i) {
    std::string text = "Paragraph " + std::to_string(i) +
                       ": notes on the quarterly plan, owners, dates and open questions.";
    if (i == edited) text += " Edit " + std::to_string(round) + ".";
    children.push_back({{"element", "p"},
                        {"id", "block-" + std::to_string(i)},
                        {"style", {{"className", "text-base leading-7"}}},
                        {"data", {{"content", text}}}});
  }
  return {{"version", "1.0.0"},
          {"page",
           {{"id", id},
            {"title", "Plan"},
            {"createdAt", "2026-01-01T00:00:00.000Z"},
            {"updatedAt", "2026-01-01T00:00:00.000Z"},
            {"content", {{"element", "div"}, {"id", "root"}, {"children", children}}}}}};
}

// Returns the first column of the first row as an int64, or −1 if there is no row. SQLite
// truncates an avg to an integer and turns a NULL avg into 0.
std::int64_t sqliteValue(const stdfs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
  const auto value = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
  sqlite3_finalize(query);
  sqlite3_close(db);
  return value;
}

// ---- bytes per small edit ----

void smallEdits() {
  const auto folder = benchRoot() / "edits";
  stdfs::remove_all(folder);
  core::HistoryStoreOptions options;
  options.folder = folder;
  core::HistoryStore store(std::move(options));
  const std::string vaultId = "edits";
  constexpr int kEdits = 200;
  std::size_t rawBytes = 0;
  // 200 edits of one 120-paragraph page touch paragraph round % 120, so each version differs from
  // the one before by a single paragraph.
  for (int round = 0; round < kEdits; ++round) {
    const auto text = json::stringify(pageFile("p", 120, round % 120, round), 2);
    // Kept from the last round for the printed page size.
    rawBytes = text.size();
    // Not "save": every edit is kept, none throttled.
    store.record(vaultId, "p", text, "merge");
  }
  // Flushed so every recorded version is in the file before SQLite reads it directly.
  store.flush();
  const auto file = store.fileOf(vaultId);
  // Rows with a base_id are deltas on another version. The second query averages over all rows,
  // snapshots included.
  const auto deltas =
      sqliteValue(file, "SELECT avg(length(data)) FROM versions WHERE base_id IS NOT NULL");
  const auto all = sqliteValue(file, "SELECT avg(length(data)) FROM versions");
  std::printf("page of %zu bytes, %d edits of one paragraph\n", rawBytes, kEdits);
  rows.push_back({"bytes per small edit (delta)", static_cast<double>(deltas), "B", 200});
  rows.push_back(
      {"bytes per version, snapshots every 32 included", static_cast<double>(all), "B", -1});
}

// ---- a history file of 1,000,000 versions ----

/** Writes the versions straight into the history file, frames made the way the store makes them. */
void fillHistory(const stdfs::path& file, const std::vector<std::string>& pageIds) {
  // The store creates the schema; the rows are then inserted in bulk.
  {
    core::HistoryStoreOptions options;
    options.folder = file.parent_path();
    core::HistoryStore store(std::move(options));
    // The store gets the file's stem as vault id and its parent as folder, and this one record
    // makes it create the file and schema. The block then ends the store before SQLite opens the
    // file.
    store.record(file.stem().string(), "schema", "x", "import");
    store.flush();
  }
  std::vector<std::string> texts;
  // Ten texts of 40 paragraphs each. Text v edits paragraph v, so consecutive texts differ by one
  // paragraph.
  for (std::size_t v = 0; v < kVersionsPerPage; ++v) {
    texts.push_back(
        json::stringify(pageFile("p", 40, static_cast<int>(v), static_cast<int>(v)), 2));
  }
  // One chain of frames, shared by every page: a snapshot, then deltas on the previous text.
  core::HistoryStoreOptions options;
  options.folder = benchRoot() / "frames";
  // A separate store in its own folder encodes the chain once, and its blobs are then reused for
  // every page.
  stdfs::remove_all(options.folder);
  core::HistoryStore frames(std::move(options));
  for (const auto& text : texts) frames.record("frames", "p", text, "merge");
  frames.flush();
  std::vector<std::string> data;
  {
    sqlite3* db = nullptr;
    sqlite3_open_v2(frames.fileOf("frames").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM versions ORDER BY id", -1, &query, nullptr);
    while (sqlite3_step(query) == SQLITE_ROW) {
      data.emplace_back(static_cast<const char*>(sqlite3_column_blob(query, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(query, 0)));
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
  }
  // One frame per text, read in id order, so data[v] is the frame for version v.
  check(data.size() == texts.size(), "frames made");

  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // synchronous=OFF and one transaction around all inserts make the bulk load a single commit.
  sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO versions(id, page_id, saved_at, reason, size, base_id, depth, "
                     "data) VALUES (?, ?, ?, 'save', ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // Ids are explicit: version v of page p gets 1000 + v·N + p for N page ids. With N = 100,000,
  // version 2 of page 5 is 201,005, and its base bound below is 101,005, version 1 of the same
  // page.
  std::int64_t id = 1000;
  // Versions of all pages interleave, as they do when many pages are edited.
  for (std::size_t v = 0; v < kVersionsPerPage; ++v) {
    for (std::size_t page = 0; page < pageIds.size(); ++page) {
      sqlite3_bind_int64(insert, 1, id + static_cast<std::int64_t>(page));
      sqlite3_bind_text(insert, 2, pageIds[page].c_str(), -1, SQLITE_STATIC);
      // Saved one hour ago plus v minutes, so a page's versions are one minute apart and in order.
      sqlite3_bind_int64(insert, 3, now - 3'600'000 + static_cast<std::int64_t>(v) * 60'000);
      sqlite3_bind_int64(insert, 4, static_cast<std::int64_t>(texts[v].size()));
      // Version 0 is the snapshot with no base, and depth v counts each version's distance from
      // it.
      if (v == 0) {
        sqlite3_bind_null(insert, 5);
      } else {
        sqlite3_bind_int64(
            insert, 5,
            id + static_cast<std::int64_t>(page) - static_cast<std::int64_t>(pageIds.size()));
      }
      sqlite3_bind_int64(insert, 6, static_cast<std::int64_t>(v));
      // SQLITE_STATIC binds without copying, and pageIds and data outlive each step.
      sqlite3_bind_blob(insert, 7, data[v].data(), static_cast<int>(data[v].size()), SQLITE_STATIC);
      check(sqlite3_step(insert) == SQLITE_DONE, "version inserted");
      sqlite3_reset(insert);
    }
    id += static_cast<std::int64_t>(pageIds.size());
  }
  sqlite3_finalize(insert);
  // The checkpoint moves the WAL's pages into the main file and truncates the WAL, so file_size
  // below counts the whole history.
  sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void millionVersions() {
  const auto root = benchRoot() / "million";
  stdfs::remove_all(root);
  const auto appData = root / "app-data";
  stdfs::create_directories(appData);
  const auto vaultPath = (root / "vault").string();
  std::vector<std::string> pageIds;
  std::string vaultId;
  {
    // This engine only creates the vault and its pages, and it is destroyed before the history
    // file is filled.
    core::EngineCommands engine(core::EngineConfig{appData, {}}, fs::makePosixFileSystem());
    const auto created =
        engine.run("vault.createVault", {{"vaultPath", vaultPath}, {"name", "V"}}, kQuiet);
    check(created.is_object(), "vault created");
    vaultId = std::string(created.at("id").as_string());
    // A hundred real pages; the other ids exist only in history.
    for (int i = 0; i < 100; ++i) {
      const auto page =
          engine.run("page.createPage",
                     {{"vaultPath", vaultPath},
                      {"title", "Plan"},
                      {"options", {{"content", pageFile("p", 40, 0, 0).at("page").at("content")}}}},
                     kQuiet);
      pageIds.emplace_back(page.at("pageRef").at("id").as_string());
    }
  }
  // Ids past the first 100 follow a fixed pattern with the index in hex, and they exist only in
  // history.
  for (std::size_t i = pageIds.size(); i < kVersionPages; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "%08zx-0000-4000-8000-000000000000", i);
    pageIds.emplace_back(id);
  }
  const auto file = appData / "history" / (vaultId + ".sqlite3");
  const auto fillStart = Clock::now();
  fillHistory(file, pageIds);
  std::printf("history of %lld versions, %.0f MB, written in %.1f s\n",
              static_cast<long long>(sqliteValue(file, "SELECT count(*) FROM versions")),
              static_cast<double>(stdfs::file_size(file)) / 1e6, msSince(fillStart) / 1000);

  core::HistoryStoreOptions options;
  options.folder = appData / "history";
  // The store is handed to the engine through the config's fourth field and opens the same history
  // folder that was filled above.
  auto history = std::make_shared<core::HistoryStore>(std::move(options));
  core::EngineCommands engine(core::EngineConfig{appData, {}, {}, history},
                              fs::makePosixFileSystem());
  // A fixed seed, so every run lists and restores the same pages.
  std::mt19937 random(7);
  std::vector<double> lists;
  std::vector<double> restores;
  for (int i = 0; i < 100; ++i) {
    // Lists pick from all 100,000 ids, including those with no page in the vault, and each must
    // show at least its 10 inserted versions.
    const auto& pageId = pageIds[random() % pageIds.size()];
    const auto start = Clock::now();
    const auto listed =
        engine.run("history.list", {{"vaultPath", vaultPath}, {"pageId", pageId}}, kQuiet);
    lists.push_back(msSince(start));
    check(listed.as_array().size() >= kVersionsPerPage, "every version listed");
  }
  for (int i = 0; i < 50; ++i) {
    // Restores pick only from the first 100 ids, the pages created in the vault. The list call is
    // not timed.
    const auto& pageId = pageIds[random() % 100];
    const auto listed =
        engine.run("history.list", {{"vaultPath", vaultPath}, {"pageId", pageId}}, kQuiet);
    const auto oldest = listed.as_array().back().at("versionId");
    // The chain's deepest frame: the restore decodes the whole chain.
    const auto deepest =
        listed.as_array().at(listed.as_array().size() - kVersionsPerPage).at("versionId");
    const auto start = Clock::now();
    // Odd rounds restore the last listed entry, and even rounds the entry ten from the end.
    const auto restored = engine.run(
        "history.restore",
        {{"vaultPath", vaultPath}, {"pageId", pageId}, {"versionId", i % 2 ? oldest : deepest}},
        kQuiet);
    restores.push_back(msSince(start));
    check(restored == true, "restore succeeds");
  }
  rows.push_back({"history.list p95, 1,000,000 versions", percentile(lists, 0.95), "ms", 100});
  rows.push_back(
      {"history.restore p95, 1,000,000 versions", percentile(restores, 0.95), "ms", 200});
}

// ---- save latency with history on and off ----

void saveLatency() {
  const auto root = benchRoot() / "saves";
  stdfs::remove_all(root);
  constexpr std::size_t kPages = 10'000;
  constexpr std::size_t kFiles = 500;
  // 10,000 pages with 500 page files, shared by both passes.
  const auto vault = generateVault(root / "vault", kPages, kFiles);
  for (const bool withHistory : {false, true}) {
    core::EngineConfig config{
        root / (withHistory ? "app-data-history" : "app-data"), {}, core::kApplicationWriteDelay};
    std::filesystem::create_directories(config.appDataDir);
    if (withHistory) {
      core::HistoryStoreOptions options;
      options.folder = config.appDataDir / "history";
      config.history = std::make_shared<core::HistoryStore>(std::move(options));
    }
    core::EngineCommands engine(config, fs::makePosixFileSystem());
    check(engine.run("vault.openVault", {{"vaultPath", vault.path.string()}}, kQuiet).is_object(),
          "vault opened");
    std::vector<double> samples;
    for (std::size_t i = 0; i < 1000; ++i) {
      // Saves page i % 500 with variant (i / 500) % 2. Saves 0–499 write variant 0, the links
      // already on disk, and saves 500–999 write variant 1, which changes each page's second link.
      // For example, i = 700 saves page 200 with variant 1.
      const std::size_t page = i % kFiles;
      const auto start = Clock::now();
      const auto saved =
          engine.run("page.savePage",
                     {{"vaultPath", vault.path.string()},
                      {"pageId", vault.pageId(page)},
                      {"content", vault.content(page, static_cast<int>(i / kFiles) % 2)}},
                     kQuiet);
      samples.push_back(msSince(start));
      check(saved == true, "save succeeds");
    }
    // Pending background writes finish here, outside the samples.
    engine.flush();
    rows.push_back(
        {std::string("savePage p50, 10,000 pages, history ") + (withHistory ? "on" : "off"),
         percentile(samples, 0.5), "ms", -1});
    rows.push_back(
        {std::string("savePage p95, 10,000 pages, history ") + (withHistory ? "on" : "off"),
         percentile(samples, 0.95), "ms", 5});
  }
}

}  // namespace
}  // namespace vantelo::bench

int main() {
  using namespace vantelo::bench;
  // Each section appends its rows, and they are printed together below.
  smallEdits();
  saveLatency();
  millionVersions();
  std::printf("\n%-52s %12s %10s\n", "page history", "measured", "goal");
  for (const auto& row : rows) {
    // The goal column shows "-" or "<goal> <unit>", and OVER appears only for a row whose value
    // exceeds its goal.
    std::printf(
        "%-52s %9.2f %-2s %7s %s\n", row.what.c_str(), row.value, row.unit.c_str(),
        row.goal < 0 ? "-" : (std::to_string(static_cast<int>(row.goal)) + " " + row.unit).c_str(),
        row.goal >= 0 && row.value > row.goal ? "  OVER" : "");
  }
  return 0;
}
