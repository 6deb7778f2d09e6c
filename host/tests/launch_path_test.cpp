// `app.launchPath`: what the host tells the interface about the command
// line's PATH, checked against the window's scope without widening it.

#include <gtest/gtest.h>

#include "bridge/launch_preload.hpp"
#include "support/bridge_fixture.hpp"

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;

// One row's expected reply. error defaults to null: rows that set it expect an "error" string with
// exactly that text, and the other rows expect no error key.
struct Expected {
  bool exists;
  bool isDirectory;
  bool inScope;
  const char* error = nullptr;  // what the system said, when it is more than "missing"
};

// With no launch path in the context, the command succeeds and answers null instead of failing.
TEST(LaunchPath, NullWithoutAPath) {
  testing::BridgeFixture bridge;
  const auto reply = bridge.invoke("app.launchPath");
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_TRUE(reply.value.is_null());
}

// Each case sets the context's launch path and checks the four fields of the reply. The links make
// the scope decision visible: "shortcut" lies in home but leads outside, so it exists yet is out
// of scope, and "dangling" leads nowhere, so it reads as missing but in scope.
TEST(LaunchPath, DescribesThePathAndWhetherTheScopeReachesIt) {
  testing::BridgeFixture bridge;
  stdfs::create_directories(bridge.home() / "vault");
  testing::writeFile(bridge.home() / "page.txt", "text");
  stdfs::create_directories(bridge.outside() / "elsewhere");
  stdfs::create_directory_symlink(bridge.outside() / "elsewhere", bridge.home() / "shortcut");
  // A link to itself, so resolving it loops and the system's loop error is expected in the reply.
  stdfs::create_directory_symlink(bridge.home() / "loop", bridge.home() / "loop");
  stdfs::create_symlink(bridge.home() / "gone", bridge.home() / "dangling");

  // Paths through the loop are out of scope, while a path below a regular file stays in scope and
  // carries "Not a directory"; plain missing paths carry no error at all.
  const std::vector<std::pair<stdfs::path, Expected>> cases{
      {bridge.home() / "vault", {true, true, true}},
      {bridge.home() / "page.txt", {true, false, true}},
      {bridge.home() / "not-yet", {false, false, true}},
      {bridge.outside() / "elsewhere", {true, true, false}},
      {bridge.outside() / "not-yet", {false, false, false}},
      {bridge.home() / "shortcut", {true, true, false}},
      {bridge.home() / "loop", {false, false, false, "Too many levels of symbolic links"}},
      {bridge.home() / "loop" / "vault",
       {false, false, false, "Too many levels of symbolic links"}},
      {bridge.home() / "page.txt" / "vault", {false, false, true, "Not a directory"}},
      {bridge.home() / "dangling", {false, false, true}},
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path.native());
    // The launch path is read from the shared context on every call, so changing it between
    // invokes needs no new fixture.
    bridge.context().launchPath = path;
    const auto reply = bridge.invoke("app.launchPath");
    ASSERT_TRUE(reply.ok) << reply.error;
    const auto& record = reply.value.as_object();
    EXPECT_EQ(record.at("path").as_string(), path.native());
    EXPECT_EQ(record.at("exists").as_bool(), expected.exists);
    EXPECT_EQ(record.at("isDirectory").as_bool(), expected.isDirectory);
    EXPECT_EQ(record.at("inScope").as_bool(), expected.inScope);
    // An absent error key is compared as an empty string, which matches rows whose error is null.
    const auto* error = record.if_contains("error");
    EXPECT_EQ(error ? std::string(error->as_string()) : std::string(),
              expected.error ? expected.error : "");
  }
}

// Describing a folder outside the scope must not add it to the scope: a later read of that folder
// is still refused.
TEST(LaunchPath, NamingAFolderOutsideTheScopeDoesNotOpenIt) {
  testing::BridgeFixture bridge;
  stdfs::create_directories(bridge.outside() / "elsewhere");
  bridge.context().launchPath = bridge.outside() / "elsewhere";
  ASSERT_TRUE(bridge.invoke("app.launchPath").ok);
  EXPECT_FALSE(
      bridge.invoke("fs.readDir", {{"path", (bridge.outside() / "elsewhere").native()}}).ok);
}

// The command line's vault is read ahead while the window starts; the read
// changes nothing: no registry entry, no rewrite, a damaged manifest left
// where it is.
TEST(LaunchPath, TheVaultIsReadAheadWithoutAChange) {
  // Runs once with a valid manifest and once with a truncated one, each in a fresh fixture so
  // nothing carries over.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged manifest" : "sound manifest");
    testing::BridgeFixture bridge;
    const auto notes = bridge.home() / "Notes";
    const auto manifest = notes / ".vantelo" / "vault.json";
    stdfs::create_directories(manifest.parent_path());
    testing::writeFile(manifest,
                       damaged ? "{\"pages\": ["
                               : R"({"version":"1.0.0","vault":{"id":"v","name":"N"},"pages":[]})");
    const auto before = testing::readFile(manifest);

    bridge.context().launchPath = notes;
    preloadLaunchVault(bridge.dispatcher(), bridge.context(), "main");
    // Ordered after the read-ahead, which is then done.
    bridge.invoke("vault.isValidVault", {{"vaultPath", notes.native()}});

    // Nothing changed: the manifest bytes are the same, .vantelo still holds only vault.json with
    // no backup beside it, and app data has no vaults.json registry.
    EXPECT_EQ(testing::readFile(manifest), before);
    EXPECT_EQ(std::distance(stdfs::directory_iterator(manifest.parent_path()), {}), 1);
    EXPECT_FALSE(stdfs::exists(bridge.appData() / "vaults.json"));
  }
}

}  // namespace
}  // namespace vantelo::bridge
