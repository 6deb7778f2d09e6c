// The engine reports what other programs change in the vault it opened, never
// its own writes, and stops writing the manifest when pages vanish en masse.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

using namespace std::chrono_literals;

// Generous: a missing report fails here instead of hanging the run.
constexpr auto kReportTimeout = 5s;
// How long a report that must not come is waited for: many settle times.
constexpr auto kQuietTime = 400ms;

class VaultWatcherTest : public EngineTest {
 protected:
  void SetUp() override {
    createVault();
    core::EngineConfig config{appData, {home}};
    config.watchSettle = 20ms;
    config.onOutsideChange = [this](const core::OutsideChange& change) {
      std::lock_guard guard(mutex_);
      reports_.push_back(change);
      arrived_.notify_all();
    };
    watching.emplace(std::move(config), files);
    callWatching("vault.openVault", {});
  }

  json::value callWatching(std::string_view name, json::object args) {
    args["vaultPath"] = vaultPath;
    return watching->run(name, args, [](std::string_view) {});
  }

  std::string newPage(std::string_view title) {
    return std::string(callWatching("page.createPage",
                                    {{"title", title}, {"options", {{"content", titleContent()}}}})
                           .at("pageRef")
                           .at("id")
                           .as_string());
  }

  /** The first report (from now on) that `matches`, or nothing after the timeout. */
  std::optional<core::OutsideChange> waitFor(
      const std::function<bool(const core::OutsideChange&)>& matches,
      std::chrono::milliseconds timeout = kReportTimeout) {
    std::unique_lock guard(mutex_);
    std::optional<core::OutsideChange> found;
    arrived_.wait_for(guard, timeout, [&] {
      for (const auto& report : reports_) {
        if (matches(report)) found = report;
      }
      return found.has_value();
    });
    reports_.clear();
    return found;
  }

  static bool has(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  }

  std::optional<core::EngineCommands> watching;

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<core::OutsideChange> reports_;
};

TEST_F(VaultWatcherTest, OutsideChangesAreReportedByKindAndOwnWritesNever) {
  const auto pageA = newPage("A");
  const auto pageB = newPage("B");
  const auto pageFile = [&](const std::string& id) { return vault / (id + ".json"); };

  // Own writes: a save, a trash move and a restore.
  EXPECT_EQ(callWatching("page.savePage", {{"pageId", pageA}, {"content", titleContent("own")}}),
            true);
  EXPECT_FALSE(waitFor([](const auto&) { return true; }, kQuietTime)) << "own write reported";

  struct Row {
    std::string name;
    std::function<void()> act;
    std::function<bool(const core::OutsideChange&)> reported;
  };
  const std::string unlisted = "0a0a0a0a-0b0b-4c0c-8d0d-0e0e0e0e0e0e";
  const std::string copy = pageA + ".sync-conflict-20260101-120000-ABCDEFG.json";
  const std::vector<Row> rows{
      {"page changed", [&] { writeText(pageFile(pageA), readFile(pageFile(pageA)) + " "); },
       [&](const auto& c) { return has(c.changed, pageA) && !c.manifestChanged; }},
      {"page removed", [&] { std::filesystem::remove(pageFile(pageB)); },
       [&](const auto& c) { return has(c.removed, pageB) && !c.writesHeld; }},
      {"unlisted page appeared", [&] { writeText(pageFile(unlisted), readFile(pageFile(pageA))); },
       [&](const auto& c) { return has(c.appeared, unlisted) && !has(c.changed, unlisted); }},
      {"conflict copy", [&] { writeText(vault / copy, readFile(pageFile(pageA))); },
       [&](const auto& c) { return has(c.conflictCopies, copy); }},
      {"manifest changed", [&] { writeText(manifestPath, readFile(manifestPath) + "\n"); },
       [](const auto& c) { return c.manifestChanged; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::this_thread::sleep_for(5ms);  // a new mtime even on coarse clocks
    row.act();
    EXPECT_TRUE(waitFor(row.reported));
  }

  const auto outside = callWatching("vault.outsideFiles", {}).as_object();
  ASSERT_EQ(outside.at("foundPages").as_array().size(), 1u);
  EXPECT_EQ(outside.at("foundPages").as_array()[0].at("pageId").as_string(), unlisted);
  ASSERT_EQ(outside.at("conflictCopies").as_array().size(), 1u);
  EXPECT_EQ(outside.at("conflictCopies").as_array()[0].at("pageId").as_string(), pageA);
}

TEST_F(VaultWatcherTest, PagesVanishingEnMasseHoldTheManifestUntilTheUserAccepts) {
  std::vector<std::string> pages;
  for (int i = 0; i < 25; ++i) pages.push_back(newPage("P" + std::to_string(i)));
  std::this_thread::sleep_for(kQuietTime);  // the watcher has seen them all
  for (int i = 0; i < 20; ++i) std::filesystem::remove(vault / (pages[i] + ".json"));
  EXPECT_TRUE(waitFor([](const auto& c) { return c.writesHeld; }));

  // Nothing leaves the manifest before the choice; no write gets through.
  EXPECT_TRUE(callWatching("page.createFolder", {{"name", "F"}}).is_null());
  EXPECT_EQ(manifest().at("pages").as_array().size(), 25u);
  EXPECT_EQ(callWatching("vault.outsideFiles", {}).at("writesHeld"), true);

  EXPECT_EQ(callWatching("vault.acceptVanishedPages", {}), true);
  EXPECT_EQ(manifest().at("pages").as_array().size(), 5u);
  EXPECT_EQ(manifest().at("trash").as_array().size(), 20u);
  EXPECT_TRUE(callWatching("page.createFolder", {{"name", "F"}}).is_object());
}

}  // namespace
}  // namespace vantelo::testing
