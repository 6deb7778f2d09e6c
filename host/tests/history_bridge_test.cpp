// The page history commands through the window's dispatcher: allowed for the
// main window, their vault folder checked against the scope like every vault
// command.
#include <gtest/gtest.h>

#include "support/bridge_fixture.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;
using testing::BridgeFixture;

// Builds the content tree the history tests save and compare: a root div holding one paragraph
// whose data content is the given text, so two versions differ only in that string.
boost::json::object saying(std::string_view text) {
  return {{"element", "div"},
          {"id", "root"},
          {"children",
           boost::json::array{{{"element", "p"}, {"id", "b1"}, {"data", {{"content", text}}}}}}};
}

// Walks the history commands in the order the data needs them: a vault and a page are created, two
// saves make versions to list, read and restore, and deleting the page is what gives
// history.deleted and history.restoreDeleted something to find.
TEST(HistoryBridge, TheFiveCommandsListReadRestoreAndPutBack) {
  BridgeFixture bridge;
  const auto notes = bridge.home() / "Notes";
  const auto vaultPath = notes.native();
  stdfs::create_directories(notes);
  ASSERT_TRUE(bridge.invoke("vault.createVault", {{"vaultPath", vaultPath}, {"name", "Notes"}}).ok);
  const auto created = bridge.invoke(
      "page.createPage",
      {{"vaultPath", vaultPath}, {"title", "Plan"}, {"options", {{"content", saying("")}}}});
  ASSERT_TRUE(created.ok) << created.error;
  const auto pageId = std::string(created.value.at("pageRef").at("id").as_string());
  // Two saves with different text give two distinct versions, which the list below must count as
  // exactly two.
  for (const auto* text : {"first", "second"}) {
    ASSERT_TRUE(
        bridge
            .invoke("page.savePage",
                    {{"vaultPath", vaultPath}, {"pageId", pageId}, {"content", saying(text)}})
            .ok);
  }

  const auto listed = bridge.invoke("history.list", {{"vaultPath", vaultPath}, {"pageId", pageId}});
  ASSERT_TRUE(listed.ok) << listed.error;
  // The first save is kept at once; the second waits for its minute, and a list shows it.
  ASSERT_EQ(listed.value.as_array().size(), 2u);
  // Index 1 must be the "first" save, as the read below checks, so the test relies on the list
  // putting the newest version at index 0.
  const auto older = listed.value.at(1).at("versionId");
  const auto read = bridge.invoke(
      "history.read", {{"vaultPath", vaultPath}, {"pageId", pageId}, {"versionId", older}});
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.value, boost::json::value(saying("first")));
  const auto restored = bridge.invoke(
      "history.restore", {{"vaultPath", vaultPath}, {"pageId", pageId}, {"versionId", older}});
  ASSERT_TRUE(restored.ok) << restored.error;
  // Restore answers true, and the page file on disk, named after the page id, must then carry the
  // older content under page.content.
  EXPECT_EQ(restored.value, boost::json::value(true));
  EXPECT_EQ(json::parse(testing::readFile(notes / (pageId + ".json"))).at("page").at("content"),
            boost::json::value(saying("first")));

  // restoreDeleted takes only the vault and page id, and success means the page file exists again
  // under its old name.
  ASSERT_TRUE(bridge.invoke("page.deletePage", {{"vaultPath", vaultPath}, {"pageId", pageId}}).ok);
  const auto deleted = bridge.invoke("history.deleted", {{"vaultPath", vaultPath}});
  ASSERT_TRUE(deleted.ok) << deleted.error;
  ASSERT_EQ(deleted.value.as_array().size(), 1u);
  const auto back =
      bridge.invoke("history.restoreDeleted", {{"vaultPath", vaultPath}, {"pageId", pageId}});
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_TRUE(stdfs::exists(notes / (pageId + ".json")));
}

// Every history command, history.clear included, is given a vault folder outside the scope and
// must fail. The page id and version are fixed values, since no page is ever created there.
TEST(HistoryBridge, AVaultPathOutsideTheScopeIsRefused) {
  BridgeFixture bridge;
  const auto outside = bridge.outside().native();
  const std::string pageId = "5f0e4d3c-2b1a-4098-8776-655443322110";
  for (const auto& [command, args] : std::vector<std::pair<std::string, boost::json::object>>{
           {"history.list", {{"vaultPath", outside}, {"pageId", pageId}}},
           {"history.read", {{"vaultPath", outside}, {"pageId", pageId}, {"versionId", 1}}},
           {"history.restore", {{"vaultPath", outside}, {"pageId", pageId}, {"versionId", 1}}},
           {"history.deleted", {{"vaultPath", outside}}},
           {"history.restoreDeleted", {{"vaultPath", outside}, {"pageId", pageId}}},
           {"history.clear", {{"vaultPath", outside}}},
       }) {
    EXPECT_FALSE(bridge.invoke(command, args).ok) << command;
    // The same call as "other-window" must fail as well, so no window label gets past the folder
    // check.
    EXPECT_FALSE(bridge.invoke(command, args, "other-window").ok) << command;
  }
}

}  // namespace
}  // namespace vantelo::bridge
