// Calls arrive from the host's worker pool at the same time. Read-modify-write
// sequences on one manifest run one at a time, so overlapping calls never
// lose an update.

#include <atomic>
#include <set>
#include <thread>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Creates a vault before each case, so every test starts from a single manifest.
class ConcurrencyTest : public EngineTest {
 protected:
  void SetUp() override { createVault(); }

  /** Runs `work(i)` for i in [0, count) on `threads` threads at once. */
  void inParallel(int count, int threads, const std::function<void(int)>& work) {
    // Threads take indices from one atomic counter whose post-increment hands out each i in [0,
    // count) exactly once, whatever the scheduling.
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        for (int i = next++; i < count; i = next++) work(i);
      });
    }
    // Joined before returning, since the threads capture next and work by reference.
    for (auto& thread : pool) thread.join();
  }
};

TEST_F(ConcurrencyTest, OverlappingCreatesAndUpdatesKeepEveryEntry) {
  std::vector<json::object> existing;
  for (int i = 0; i < 100; ++i) existing.push_back(createPage("old " + std::to_string(i)));

  // Even i creates "new i/2" and odd i updates existing[i/2]; for example 6 creates "new 3" and 7
  // renames entry 3 to "updated 3", giving 100 of each.
  inParallel(200, 8, [&](int i) {
    if (i % 2 == 0) {
      createPage("new " + std::to_string(i / 2));
    } else {
      // A copy, so threads never change a shared json object.
      auto entry = existing[static_cast<std::size_t>(i / 2)];
      entry["title"] = "updated " + std::to_string(i / 2);
      EXPECT_EQ(call("vault.savePageReference", {{"vaultPath", vaultPath}, {"page", entry}}),
                json::value(true));
    }
  });

  std::set<std::string> titles;
  const auto written = manifest();
  for (const auto& page : written.at("pages").as_array()) {
    titles.emplace(page.at("title").as_string());
  }
  // Exactly 200 titles means no page was dropped, and the loop checks each created and updated
  // title by name.
  ASSERT_EQ(titles.size(), 200u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_TRUE(titles.contains("new " + std::to_string(i))) << i;
    EXPECT_TRUE(titles.contains("updated " + std::to_string(i))) << i;
  }
}

// Forty different source pages all link to one target, so every save adds to the same linkIndex
// entry.
TEST_F(ConcurrencyTest, OverlappingSavesOfDifferentPagesKeepEveryBacklink) {
  const auto target = createPage("Target");
  std::vector<json::object> sources;
  for (int i = 0; i < 40; ++i) sources.push_back(createPage("source " + std::to_string(i)));

  inParallel(40, 8, [&](int i) {
    const json::object link{{"element", "link"},
                            {"id", "n" + std::to_string(i)},
                            {"data", {{"targetPageId", target.at("id")}}}};
    call("page.savePage", {{"vaultPath", vaultPath},
                           {"pageId", sources[static_cast<std::size_t>(i)].at("id")},
                           {"content", link}});
  });

  const auto backlinks = manifest().at("linkIndex").at(target.at("id").as_string()).as_array();
  // One backlink per source page.
  EXPECT_EQ(backlinks.size(), 40u);
}

}  // namespace
}  // namespace vantelo::testing
