// One process per vault: the engine that opened a vault holds its lock; a
// second one is refused with a message until the first lets go.

#include <atomic>
#include <optional>
#include <vector>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

class VaultLockTest : public EngineTest {
 protected:
  const std::filesystem::path locks = root / "locks";
};

json::value callOn(core::EngineCommands& engine, std::string_view name, json::object args,
                   std::string& log) {
  return engine.run(name, args, [&log](std::string_view line) { log += std::string(line) + "\n"; });
}

TEST_F(VaultLockTest, ASecondEngineCannotOpenTheVaultUntilTheFirstLetsGo) {
  createVault();
  std::string log;
  std::optional<core::EngineCommands> first(
      std::in_place,
      [&] {
        core::EngineConfig config{appData, {home}};
        config.lockFolder = locks;
        return config;
      }(),
      files);
  core::EngineConfig config{appData, {home}};
  config.lockFolder = locks;
  core::EngineCommands second(std::move(config), files);

  ASSERT_TRUE(callOn(*first, "vault.openVault", {{"vaultPath", vaultPath}}, log).is_object());
  EXPECT_TRUE(callOn(second, "vault.openVault", {{"vaultPath", vaultPath}}, log).is_null());
  EXPECT_NE(log.find("Vault is open in another window:"), std::string::npos) << log;
  EXPECT_EQ(callOn(second, "vault.isOpenElsewhere", {{"vaultPath", vaultPath}}, log), true);
  EXPECT_EQ(callOn(*first, "vault.isOpenElsewhere", {{"vaultPath", vaultPath}}, log), false);
  // Another spelling of the same folder is the same vault.
  EXPECT_TRUE(callOn(second, "vault.openVault", {{"vaultPath", vaultPath + "/."}}, log).is_null());
  // Nothing of the lock is in the vault, where a sync tool would copy it.
  for (const auto& file : std::filesystem::recursive_directory_iterator(vault)) {
    EXPECT_EQ(file.path().string().find(".lock"), std::string::npos) << file.path();
  }

  first.reset();
  EXPECT_TRUE(callOn(second, "vault.openVault", {{"vaultPath", vaultPath}}, log).is_object());
}

TEST_F(VaultLockTest, OpeningAnotherVaultLetsTheFirstGo) {
  createVault();
  const std::string otherPath = (root / "other").string();
  call("vault.createVault", {{"vaultPath", otherPath}, {"name", "Other"}});
  std::string log;
  core::EngineConfig config{appData, {home}};
  config.lockFolder = locks;
  core::EngineCommands first(config, files);
  core::EngineCommands second(config, files);
  ASSERT_TRUE(callOn(first, "vault.openVault", {{"vaultPath", vaultPath}}, log).is_object());
  ASSERT_TRUE(callOn(first, "vault.openVault", {{"vaultPath", otherPath}}, log).is_object());
  EXPECT_TRUE(callOn(second, "vault.openVault", {{"vaultPath", vaultPath}}, log).is_object());
  EXPECT_TRUE(callOn(second, "vault.openVault", {{"vaultPath", otherPath}}, log).is_null());
}

// The process holding a vault is asked to show its window when another one
// finds the vault held; only a socket of the user's own is ever talked to.
TEST_F(VaultLockTest, ASecondEngineAsksTheHolderToShowItsWindow) {
  createVault();
  std::atomic<int> requests = 0;
  core::EngineConfig holding{appData, {home}};
  holding.lockFolder = locks;
  holding.onShowRequest = [&requests] { ++requests; };
  core::EngineConfig asking{appData, {home}};
  asking.lockFolder = locks;
  core::EngineCommands first(holding, files);
  std::string log;
  ASSERT_TRUE(callOn(first, "vault.openVault", {{"vaultPath", vaultPath}}, log).is_object());
  std::vector<std::filesystem::path> sockets;
  for (const auto& entry : std::filesystem::directory_iterator(locks)) {
    if (entry.is_socket()) sockets.push_back(entry.path());
  }
  ASSERT_EQ(sockets.size(), 1u) << "one socket beside the lock";
  EXPECT_EQ(std::filesystem::status(sockets[0]).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  {
    core::EngineCommands second(asking, files);
    EXPECT_TRUE(callOn(second, "vault.openVault", {{"vaultPath", vaultPath}}, log).is_null());
  }
  EXPECT_EQ(requests.load(), 1);

  // Something else in the socket's place is not the holder: nobody is asked, nothing hangs.
  std::filesystem::remove(sockets[0]);
  writeText(sockets[0], "show\n");
  core::EngineCommands third(asking, files);
  EXPECT_TRUE(callOn(third, "vault.openVault", {{"vaultPath", vaultPath}}, log).is_null());
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(readFile(sockets[0]), "show\n");
}

}  // namespace
}  // namespace vantelo::testing
