// search.query through the window's dispatcher: a newer query from a window
// supersedes its older ones, which answer {cancelled: true} instead of
// holding a worker; the vault folder is checked against the scope.
#include <gtest/gtest.h>

#include <future>

#include "bridge/search_commands.hpp"
#include "support/bridge_fixture.hpp"

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;
using testing::BridgeFixture;

// Wires a SearchService, which stores its data under the app-data "search" folder, into the
// fixture's dispatcher and runs it on the test's own pool.
struct SearchBridge : ::testing::Test {
  BridgeFixture bridge;
  std::shared_ptr<core::SearchService> search = std::make_shared<core::SearchService>(
      bridge.appData() / "search", bridge.context().fileSystem);
  // One worker, so a task submitted first holds every query behind it.
  WorkerPool pool{1};

  SearchBridge() {
    registerSearchCommands(bridge.dispatcher(), pool, bridge.sharedContext(), search);
  }

  // Dispatches a query as the "main" window and turns the callback into a future. A promise cannot
  // be copied, so it is held through a shared_ptr that the callback captures by value.
  std::future<Reply> query(const std::string& vaultPath, const std::string& text) {
    auto reply = std::make_shared<std::promise<Reply>>();
    auto answer = reply->get_future();
    bridge.dispatcher().dispatch("main", "search.query",
                                 {{"vaultPath", vaultPath}, {"query", text}},
                                 [reply](Reply result) { reply->set_value(std::move(result)); });
    return answer;
  }
};

TEST_F(SearchBridge, ANewerQueryCancelsTheOlderOnesOfItsWindow) {
  const auto notes = bridge.home() / "Notes";
  stdfs::create_directories(notes);
  std::promise<void> release;
  // The held task occupies the only worker until release, so all three queries are queued before
  // any of them runs, which gives the newest the chance to supersede the older two.
  pool.submit({}, [held = release.get_future().share()] { held.wait(); });
  auto first = query(notes.native(), "p");
  auto second = query(notes.native(), "pl");
  auto newest = query(notes.native(), "pla");
  release.set_value();

  // The older queries answer with success and {cancelled: true}, not with an error.
  for (auto* older : {&first, &second}) {
    ASSERT_EQ(older->wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto reply = older->get();
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.value, boost::json::value(boost::json::object{{"cancelled", true}}));
  }
  ASSERT_EQ(newest.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const auto reply = newest.get();
  ASSERT_TRUE(reply.ok) << reply.error;
  // Only the newest query searches, so only its reply carries "results".
  EXPECT_TRUE(reply.value.as_object().contains("results"));
}

TEST_F(SearchBridge, RefusesVaultFoldersOutsideTheScope) {
  // The second path starts inside home and reaches the outside folder through "..", so the text
  // alone begins inside the scope.
  const std::vector<std::string> hostile{
      bridge.outside().native(),
      (bridge.home() / "Notes" / ".." / ".." / bridge.outside().filename()).native(),
  };
  for (const auto& vaultPath : hostile) {
    auto answer = query(vaultPath, "plan");
    // A refused query must still answer within the time limit instead of leaving its callback
    // unanswered.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready) << vaultPath;
    EXPECT_FALSE(answer.get().ok) << vaultPath;
  }
}

}  // namespace
}  // namespace vantelo::bridge
