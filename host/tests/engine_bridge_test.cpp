#include <gtest/gtest.h>

#include "support/bridge_fixture.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;
using testing::BridgeFixture;

TEST(EngineBridge, EngineCommandsAreAllowedAndTheirPathsScopeChecked) {
  BridgeFixture bridge;
  const auto inside = bridge.home() / "Notes";
  stdfs::create_directories(inside);
  const auto created =
      bridge.invoke("vault.createVault", {{"vaultPath", inside.native()}, {"name", "Notes"}});
  ASSERT_TRUE(created.ok) << created.error;
  EXPECT_TRUE(stdfs::exists(inside / ".vantelo/vault.json"));

  const auto attempts = {
      bridge.outside().native(),
      (bridge.home() / "../" / bridge.outside().filename()).native(),
      bridge.home().native() + "/Notes/../../" + bridge.outside().filename().native(),
  };
  for (const auto& path : attempts) {
    const auto refused = bridge.invoke("vault.createVault", {{"vaultPath", path}, {"name", "x"}});
    EXPECT_FALSE(refused.ok) << path;
  }
  EXPECT_FALSE(stdfs::exists(bridge.outside() / ".vantelo"));
}

// The registry would resolve the folder a vault record names, and list where
// its links lead: that path is checked against the scope like the others.
TEST(EngineBridge, AVaultRecordsPathIsScopeChecked) {
  BridgeFixture bridge;
  const auto notes = bridge.home() / "Notes";
  stdfs::create_directories(notes);
  stdfs::create_directory_symlink(bridge.outside(), bridge.home() / "away");
  const auto record = [](const std::string& path) {
    return boost::json::object{{"vault", {{"id", "v1"}, {"name", "Notes"}, {"path", path}}}};
  };

  for (const auto& path :
       {bridge.outside().native(), (bridge.home() / "away").native(),
        bridge.home().native() + "/Notes/../../" + bridge.outside().filename().native()}) {
    const auto refused = bridge.invoke("vault.registerVault", record(path));
    EXPECT_FALSE(refused.ok) << path;
  }
  EXPECT_TRUE(bridge.invoke("vault.listVaults").value.as_array().empty());

  const auto registered =
      bridge.invoke("vault.registerVault", record(bridge.home().native() + "//Notes/"));
  ASSERT_TRUE(registered.ok) << registered.error;
  const auto listed = bridge.invoke("vault.listVaults").value.as_array();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].at("path"), boost::json::value(notes.native()));
}

// The engine receives the path the scope check resolved, never the spelling:
// one folder is one vault, and a link cannot steer a deletion elsewhere.
TEST(EngineBridge, TheEngineWorksOnResolvedPaths) {
  BridgeFixture bridge;
  const auto notes = bridge.home() / "Notes";
  stdfs::create_directories(notes);
  stdfs::create_directory_symlink(notes, bridge.home() / "shortcut");
  stdfs::create_directory_symlink(bridge.home(), bridge.home() / "myhome");
  ASSERT_TRUE(
      bridge.invoke("vault.createVault", {{"vaultPath", notes.native()}, {"name", "Notes"}}).ok);

  for (const auto& spelled :
       {notes.native() + "/", bridge.home().native() + "//Notes",
        bridge.home().native() + "/./Notes", (bridge.home() / "shortcut").native()}) {
    SCOPED_TRACE(spelled);
    const auto opened = bridge.invoke("vault.openVault", {{"vaultPath", spelled}});
    ASSERT_TRUE(opened.ok) << opened.error;
    EXPECT_EQ(opened.value.at("path"), boost::json::value(notes.native()));
  }
  const auto listed = bridge.invoke("vault.listVaults");
  EXPECT_EQ(listed.value.as_array().size(), 1u);

  // HOME reached through a link is still HOME.
  stdfs::create_directories(bridge.home() / ".vantelo");
  testing::writeFile(bridge.home() / ".vantelo" / "vault.json", R"({"vault":{},"pages":[]})");
  const auto refused =
      bridge.invoke("vault.deleteVaultData", {{"vaultPath", (bridge.home() / "myhome").native()}});
  EXPECT_EQ(refused.value, boost::json::value(false));
  EXPECT_TRUE(stdfs::exists(notes / ".vantelo" / "vault.json"));
  // The vault itself, through its link: the real folder goes, nothing else.
  const auto deleted = bridge.invoke("vault.deleteVaultData",
                                     {{"vaultPath", (bridge.home() / "shortcut").native() + "/"}});
  EXPECT_EQ(deleted.value, boost::json::value(true));
  EXPECT_FALSE(stdfs::exists(notes));
  EXPECT_TRUE(stdfs::exists(bridge.home() / ".vantelo" / "vault.json"));
}

// The whole-list loads answer with the engine's text of the list, kept while
// the manifest stays the same and made anew after a change.
TEST(EngineBridge, ListLoadsAnswerWithTheEnginesKeptText) {
  BridgeFixture bridge;
  const auto notes = bridge.home() / "Notes";
  stdfs::create_directories(notes);
  const boost::json::object vault{{"vaultPath", notes.native()}};
  ASSERT_TRUE(
      bridge.invoke("vault.createVault", {{"vaultPath", notes.native()}, {"name", "N"}}).ok);
  const auto createPage = [&](std::string_view title) {
    const boost::json::object content{{"element", "div"}, {"id", "root"}};
    return bridge
        .invoke(
            "page.createPage",
            {{"vaultPath", notes.native()}, {"title", title}, {"options", {{"content", content}}}})
        .ok;
  };
  const auto titles = [&] {
    const auto reply = bridge.invoke("vault.loadVaultPages", vault);
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_NE(reply.valueText, nullptr);
    std::vector<std::string> found;
    const auto pages = json::parse(reply.valueText ? *reply.valueText : "[]");
    for (const auto& page : pages.as_array()) {
      found.emplace_back(page.at("title").as_string());
    }
    return std::pair{found, reply.valueText};
  };
  ASSERT_TRUE(createPage("One"));
  const auto [first, firstText] = titles();
  EXPECT_EQ(first, std::vector<std::string>{"One"});
  EXPECT_EQ(titles().second, firstText);

  ASSERT_TRUE(createPage("Two"));
  EXPECT_EQ(titles().first, (std::vector<std::string>{"One", "Two"}));
  // A scope refusal stays an error, text or not.
  EXPECT_FALSE(
      bridge.invoke("vault.loadVaultPages", {{"vaultPath", bridge.outside().native()}}).ok);
}

}  // namespace
}  // namespace vantelo::bridge
