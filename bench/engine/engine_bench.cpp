// The engine's vault operations on generated vaults of 10,000 and 100,000
// pages, each next to the naive baseline, then a summary with the medians,
// their ratio and the goals, and the engine's memory for the larger vault.
//
// Vaults are generated under $VANTELO_BENCH_DIR (default: the temp folder).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <type_traits>

#include "generated_vault.hpp"
#include "naive_vault.hpp"
#include "process_memory.hpp"
#include "vantelo/core/engine_commands.hpp"
#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::bench {

namespace {

// Only the first kPageFiles pages of a generated vault have a page file, so the saves take page
// indices modulo this value.
constexpr std::size_t kPageFiles = 1000;
const core::LogSink kQuiet = [](std::string_view) {};

// Uses $VANTELO_BENCH_DIR as given when it is set, and otherwise a fixed subfolder of the temp
// folder. The engines' app data goes under it too.
std::filesystem::path benchRoot() {
  const char* configured = std::getenv("VANTELO_BENCH_DIR");
  return configured != nullptr ? std::filesystem::path(configured)
                               : std::filesystem::temp_directory_path() / "vantelo-engine-bench";
}

/** One vault for the engine and an identical one for the baseline, per size. */
struct VaultPair {
  // The save and trash benchmarks change this vault on disk, so its state carries from one engine
  // benchmark to the next.
  GeneratedVault engine;
  GeneratedVault naive;
  // Engine-vault pages trashed so far. Both engine trash benchmarks share it, so no page is
  // trashed twice.
  std::size_t nextTrashed = 0;
  // Variant (0 or 1) that each page file of the engine vault last got. generateVault writes
  // variant 0, and SavePage/links-changed flips the slot before each save.
  std::vector<int> variants = std::vector<int>(kPageFiles, 0);
};

// Filled by generateVaults before registration, and read by the benchmark bodies only when they
// run.
std::map<std::size_t, VaultPair>& vaults() {
  static std::map<std::size_t, VaultPair> generated;
  return generated;
}

// Writes both vaults for one size under <root>/<pages>, replacing any earlier ones. nextTrashed
// and variants start at their defaults.
void generateVaults(std::size_t pages) {
  const auto root = benchRoot() / std::to_string(pages);
  std::fprintf(stderr, "generating two vaults of %zu pages in %s ...\n", pages, root.c_str());
  vaults()[pages] = {generateVault(root / "engine", pages, kPageFiles),
                     generateVault(root / "naive", pages, kPageFiles)};
}

/** An engine as the application runs it: manifest changes that may wait are written in the
 * background. */
std::unique_ptr<core::EngineCommands> makeEngine() {
  core::EngineConfig config{benchRoot() / "app-data", {}, core::kApplicationWriteDelay};
  std::filesystem::create_directories(config.appDataDir);
  return std::make_unique<core::EngineCommands>(config, fs::makePosixFileSystem());
}

// Exits with status 1 when a command's result isn't what the benchmark needs, so a failing call is
// never timed as a success.
void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "benchmark precondition failed: %s\n", what);
    std::exit(1);
  }
}

boost::json::object vaultArgs(const GeneratedVault& vault) {
  return {{"vaultPath", vault.path.string()}};
}

/** What the interface calls first: reads, checks and keeps the manifest, registers the vault. */
void openVault(core::EngineCommands& engine, const GeneratedVault& vault) {
  check(engine.run("vault.openVault", vaultArgs(vault), kQuiet).is_object(), "openVault succeeds");
}

/** An application engine on which the interface has opened the vault. */
std::unique_ptr<core::EngineCommands> openedEngine(const GeneratedVault& vault) {
  auto engine = makeEngine();
  openVault(*engine, vault);
  return engine;
}

// Sums the lengths of the three returned arrays. A 10,000-page vault gives 10,000 pages + 1,000
// folders + 100 trash items = 11,100, which is why callers compare the sum with vault.pages.
std::size_t loadAll(core::EngineCommands& engine, const GeneratedVault& vault) {
  std::size_t entries = 0;
  for (const char* command :
       {"vault.loadVaultPages", "vault.loadVaultFolders", "vault.loadVaultTrash"}) {
    entries += engine.run(command, vaultArgs(vault), kQuiet).as_array().size();
  }
  return entries;
}

// ---- timing and the summary ----

struct Row {
  // -1 marks a value that was not measured: printSummary shows "-" for a missing naive time and no
  // goal for a missing goal.
  double engineMs = -1;
  double naiveMs = -1;
  double goalMs = -1;
};
// Keyed by operation text and page count, so the engine and naive benchmarks of one operation fill
// one row. The map orders the summary by operation, then by size.
std::map<std::pair<std::string, std::size_t>, Row>& summary() {
  static std::map<std::pair<std::string, std::size_t>, Row> rows;
  return rows;
}

// Returns the sorted sample at index size/2, the upper middle on an even count: of 4 samples, the
// third smallest. Returns zero when empty.
double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() ? 0 : samples[samples.size() / 2];
}

// Times each call with steady_clock, passing a running index from 0. It then stores the median as
// the median_ms counter and on the engine or naive side of the summary row. A goal ≤ 0 leaves the
// row's goal untouched.
template <typename Call>
void timeEach(benchmark::State& state, const std::string& operation, std::size_t pages, bool engine,
              double goalMs, Call call) {
  std::vector<double> samples;
  std::size_t iteration = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto record = [&] {
      samples.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    };
    // A value returned by call lives in kept until the else block ends, which is after record().
    if constexpr (std::is_void_v<std::invoke_result_t<Call&, std::size_t>>) {
      call(iteration++);
      record();
    } else {
      // What the call hands back (an engine) is torn down after the clock stops.
      auto kept = call(iteration++);
      record();
    }
  }
  const double middle = median(samples);
  state.counters["median_ms"] = middle;
  Row& row = summary()[{operation, pages}];
  (engine ? row.engineMs : row.naiveMs) = middle;
  if (goalMs > 0) row.goalMs = goalMs;
}

// ---- the benchmarks ----

void registerFor(std::size_t pages) {
  const std::string size = "/" + std::to_string(pages);
  // Vaults of 100,000 pages and up get a 300 ms goal for loads, 20 ms for changes and 5 slow runs.
  // Smaller vaults get 5 ms, 5 ms and 20 runs.
  const bool large = pages >= 100000;
  const double loadGoal = large ? 300 : 5;
  const double changeGoal = large ? 20 : 5;
  const int slowRuns = large ? 5 : 20;

  // The first read of the manifest is paid once per vault, by whichever call
  // comes first; in the application that is openVault.
  benchmark::RegisterBenchmark(("OpenVault/cold/engine" + size).c_str(),
                               [=](benchmark::State& state) {
                                 // pages is captured by value, and the vault is looked up only
                                 // when the benchmark runs, after main has generated every size.
                                 const auto& vault = vaults().at(pages).engine;
                                 timeEach(state, "openVault, first time (parses manifest)", pages,
                                          true, -1,
                                          [&](std::size_t) { return openedEngine(vault); });
                               })
      ->Iterations(slowRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("LoadPagesFoldersTrash/cold/engine" + size).c_str(),
                               [=](benchmark::State& state) {
                                 const auto& vault = vaults().at(pages).engine;
                                 timeEach(state, "load pages+folders+trash, first time", pages,
                                          true, loadGoal, [&](std::size_t) {
                                            // This engine has not opened the vault, so the first
                                            // load command pays the manifest read.
                                            auto engine = makeEngine();
                                            check(loadAll(*engine, vault) > vault.pages,
                                                  "engine loads the vault");
                                            return engine;
                                          });
                               })
      ->Iterations(slowRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("LoadPagesFoldersTrash/cold/naive" + size).c_str(),
                               [=](benchmark::State& state) {
                                 NaiveVault naive(vaults().at(pages).naive.path);
                                 timeEach(state, "load pages+folders+trash, first time", pages,
                                          false, loadGoal,
                                          [&](std::size_t) { naive.loadPagesFoldersAndTrash(); });
                               })
      ->Iterations(slowRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("LoadPagesFoldersTrash/again/engine" + size).c_str(),
                               [=](benchmark::State& state) {
                                 const auto& vault = vaults().at(pages).engine;
                                 // Opened before timing, so each iteration loads from an engine
                                 // that already holds the manifest.
                                 auto engine = openedEngine(vault);
                                 timeEach(state, "load pages+folders+trash, vault open", pages,
                                          true, loadGoal,
                                          [&](std::size_t) { loadAll(*engine, vault); });
                               })
      ->Iterations(slowRuns * 4)
      ->Unit(benchmark::kMillisecond);

  // Every save changes the page's links, so the link index is rewritten each time.
  benchmark::RegisterBenchmark(
      ("SavePage/links-changed/engine" + size).c_str(),
      [=](benchmark::State& state) {
        auto& pair = vaults().at(pages);
        auto engine = openedEngine(pair.engine);
        timeEach(state, "savePage, links changed", pages, true, changeGoal, [&](std::size_t i) {
          const std::size_t page = i % kPageFiles;
          // The new variant changes the second link target against what is on disk: page 2 of
          // 10,000 pages moves from targets 15 and 31 to 15 and 37.
          const int variant = 1 - pair.variants[page];
          pair.variants[page] = variant;
          const auto saved = engine->run("page.savePage",
                                         {{"vaultPath", pair.engine.path.string()},
                                          {"pageId", pair.engine.pageId(page)},
                                          {"content", pair.engine.content(page, variant)}},
                                         kQuiet);
          check(saved == true, "savePage succeeds");
        });
      })
      ->Iterations(200)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(
      ("SavePage/links-changed/naive" + size).c_str(),
      [=](benchmark::State& state) {
        auto& vault = vaults().at(pages).naive;
        NaiveVault naive(vault.path);
        timeEach(state, "savePage, links changed", pages, false, changeGoal, [&](std::size_t i) {
          const std::size_t page = i % kPageFiles;
          // The naive save rewrites the link index on every call whatever the targets, so
          // alternating the variant by i does not change its work.
          const int variant = static_cast<int>(i % 2);
          naive.savePage(vault.pageId(page), vault.content(page, variant),
                         vault.linkTargets(page, variant));
        });
      })
      ->Iterations(slowRuns)
      ->Unit(benchmark::kMillisecond);
  // A keystroke: same links, so only the page file is written.
  benchmark::RegisterBenchmark(
      ("SavePage/links-same/engine" + size).c_str(),
      [=](benchmark::State& state) {
        auto& pair = vaults().at(pages);
        auto engine = openedEngine(pair.engine);
        timeEach(state, "savePage, links unchanged", pages, true, changeGoal, [&](std::size_t i) {
          // Uses the variant the page last got, so the content and its links equal what is saved,
          // or variant 0 if the page was never saved here.
          const std::size_t page = i % kPageFiles;
          const auto saved =
              engine->run("page.savePage",
                          {{"vaultPath", pair.engine.path.string()},
                           {"pageId", pair.engine.pageId(page)},
                           {"content", pair.engine.content(page, pair.variants[page])}},
                          kQuiet);
          check(saved == true, "savePage succeeds");
        });
      })
      ->Iterations(200)
      ->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(
      ("MovePageToTrash/engine" + size).c_str(),
      [=](benchmark::State& state) {
        auto& pair = vaults().at(pages);
        auto engine = openedEngine(pair.engine);
        timeEach(state, "movePageToTrash", pages, true, changeGoal, [&](std::size_t) {
          // Counts down from the last page: with 10,000 pages the first call trashes page 9,999,
          // well away from the first kPageFiles pages that the saves use.
          const auto pageId = pair.engine.pageId(pages - 1 - pair.nextTrashed++);
          const auto item =
              engine->run("vault.movePageToTrash",
                          {{"vaultPath", pair.engine.path.string()}, {"pageId", pageId}}, kQuiet);
          check(item.is_object(), "movePageToTrash returns the trash item");
        });
      })
      ->Iterations(100)
      ->Unit(benchmark::kMillisecond);
  // What the deferred write costs once it runs: the same move, then flush(),
  // which serialises and writes the whole manifest as the background writer does.
  benchmark::RegisterBenchmark(
      ("MovePageToTrash/flushed/engine" + size).c_str(),
      [=](benchmark::State& state) {
        auto& pair = vaults().at(pages);
        auto engine = openedEngine(pair.engine);
        timeEach(state, "movePageToTrash, then flush()", pages, true, -1, [&](std::size_t) {
          const auto pageId = pair.engine.pageId(pages - 1 - pair.nextTrashed++);
          const auto item =
              engine->run("vault.movePageToTrash",
                          {{"vaultPath", pair.engine.path.string()}, {"pageId", pageId}}, kQuiet);
          check(item.is_object(), "movePageToTrash returns the trash item");
          // Runs inside the timed call, so each sample is the move plus a full manifest write.
          engine->flush();
        });
      })
      ->Iterations(slowRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(
      ("MovePageToTrash/naive" + size).c_str(),
      [=](benchmark::State& state) {
        auto& vault = vaults().at(pages).naive;
        NaiveVault naive(vault.path);
        // Uses its own iteration index, also counting down from the last page, on the naive copy
        // only.
        timeEach(state, "movePageToTrash", pages, false, changeGoal,
                 [&](std::size_t i) { naive.movePageToTrash(vault.pageId(pages - 1 - i)); });
      })
      ->Iterations(slowRuns)
      ->Unit(benchmark::kMillisecond);
}

// Reports how much resident memory grew from before opening an engine to after its loads. The min
// keeps the unsigned difference at zero if memory shrank. 50 MB before and 230 MB after prints
// 180.0 MB.
void printEngineMemory(std::size_t pages) {
  const auto& vault = vaults().at(pages).engine;
  const std::size_t before = residentBytes();
  auto engine = openedEngine(vault);
  loadAll(*engine, vault);
  const std::size_t after = residentBytes();
  std::printf(
      "\nEngine memory, %zu-page vault (manifest %.1f MB on disk): %.1f MB resident "
      "after loading pages, folders and trash\n",
      pages, static_cast<double>(vault.manifestBytes) / 1e6,
      static_cast<double>(after - std::min(after, before)) / 1e6);
}

void printSummary() {
  std::printf("\n%-40s %8s %12s %12s %8s %8s\n", "operation (median ms)", "pages", "engine",
              "naive", "ratio", "goal");
  for (const auto& [key, row] : summary()) {
    const auto& [operation, pages] = key;
    char naive[32] = "-";
    char ratio[32] = "-";
    if (row.naiveMs >= 0) {
      std::snprintf(naive, sizeof naive, "%.2f", row.naiveMs);
      // Naive median over engine median, with the engine time floored at 0.001 ms so the division
      // is never by zero: 120 ms over 4 ms prints "30x".
      std::snprintf(ratio, sizeof ratio, "%.0fx", row.naiveMs / std::max(row.engineMs, 1e-3));
    }
    // Rows without a goal stop after an empty goal column. The others print "<=goal" and whether
    // the engine median met it.
    if (row.goalMs < 0) {
      std::printf("%-40s %8zu %12.2f %12s %8s %5s\n", operation.c_str(), pages, row.engineMs, naive,
                  ratio, "-");
      continue;
    }
    std::printf("%-40s %8zu %12.2f %12s %8s %5s %s\n", operation.c_str(), pages, row.engineMs,
                naive, ratio, ("<=" + std::to_string(static_cast<int>(row.goalMs))).c_str(),
                row.engineMs <= row.goalMs ? "met" : "MISSED");
  }
}

}  // namespace

}  // namespace vantelo::bench

int main(int argc, char** argv) {
  using namespace vantelo::bench;
  benchmark::Initialize(&argc, argv);
  for (const std::size_t pages : {std::size_t{10000}, std::size_t{100000}}) {
    generateVaults(pages);
    registerFor(pages);
  }
  // Measured before any benchmark runs, on the 100,000-page vault already generated.
  printEngineMemory(100000);
  benchmark::RunSpecifiedBenchmarks();
  // Printed after the runs, since timeEach fills the summary as each benchmark ends.
  printSummary();
  benchmark::Shutdown();
  return 0;
}
