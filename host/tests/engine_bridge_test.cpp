#include <gtest/gtest.h>

#include "support/bridge_fixture.hpp"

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

}  // namespace
}  // namespace vantelo::bridge
