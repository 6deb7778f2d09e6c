// The command table as the host sees it: the names it registers, the path
// arguments it checks against its scope, and malformed calls refused.

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Adds nothing to EngineTest. The fixture's engine, call() and vaultPath are used as they are, and
// the subclass only groups these tests under their own name.
class EngineCommandsTest : public EngineTest {};

// The registered names are compared as an exact, ordered list. Any command added, removed or
// renamed fails this test, and so does a change in the order that names() returns.
TEST_F(EngineCommandsTest, ServesEveryStorageFunctionButTheDialogs) {
  // Kept in byte order of the full dotted name: the history.* names first, then page.*, then
  // vault.*. This is the order names() is expected to return.
  const std::vector<std::string> expected = {
      "history.clear",
      "history.deleted",
      "history.list",
      "history.read",
      "history.restore",
      "history.restoreDeleted",
      "history.setBudget",
      "page.createFolder",
      "page.createPage",
      "page.deletePage",
      "page.extractLinks",
      "page.loadLinkIndex",
      "page.loadPage",
      "page.removeFromLinkIndex",
      "page.saveLinkIndex",
      "page.savePage",
      "page.updateLinkIndex",
      "vault.acceptVanishedPages",
      "vault.addEntries",
      "vault.adoptFoundPage",
      "vault.createVault",
      "vault.deletePageReference",
      "vault.deleteVaultData",
      "vault.dismissConflictCopy",
      "vault.emptyTrash",
      "vault.getVaultManifestPath",
      "vault.getVaultMetaDir",
      "vault.isOpenElsewhere",
      "vault.isValidVault",
      "vault.listVaults",
      "vault.loadVaultFolders",
      "vault.loadVaultInfo",
      "vault.loadVaultPages",
      "vault.loadVaultRegistry",
      "vault.loadVaultTrash",
      "vault.markVaultOpened",
      "vault.mergeManifestCopy",
      "vault.moveFolderToTrash",
      "vault.movePageToTrash",
      "vault.openVault",
      "vault.outsideFiles",
      "vault.permanentlyDeleteTrashItem",
      "vault.readConflictCopy",
      "vault.rebuildManifest",
      "vault.registerVault",
      "vault.restoreFromTrash",
      "vault.restoreVanishedPages",
      "vault.saveFolderReference",
      "vault.savePageReference",
      "vault.saveVaultRegistry",
      "vault.unregisterVault",
  };
  // Vector equality checks both the length and every position, so one extra or missing name fails
  // it.
  EXPECT_EQ(engine.names(), expected);
}

// pathArguments picks out only the arguments that are paths. For page.savePage that is the
// vaultPath value "/v"; pageId "p" is not a path. For vault.registerVault the path sits inside the
// nested vault record, so "/elsewhere" is found one level down.
TEST_F(EngineCommandsTest, NamesThePathArgumentsForTheScopeCheck) {
  EXPECT_EQ(engine.pathArguments("page.savePage", {{"vaultPath", "/v"}, {"pageId", "p"}}),
            std::vector<std::string>{"/v"});
  const json::object record{{"id", "v"}, {"name", "V"}, {"path", "/elsewhere"}};
  EXPECT_EQ(engine.pathArguments("vault.registerVault", {{"vault", record}}),
            std::vector<std::string>{"/elsewhere"});
  // A command with no path arguments gives an empty list rather than an error.
  EXPECT_TRUE(engine.pathArguments("vault.listVaults", {}).empty());
  // An unknown command name throws CommandError instead of giving an empty list. An unknown
  // command therefore cannot pass the scope check by having nothing to check.
  EXPECT_THROW(engine.pathArguments("vault.format", {}), core::CommandError);

  // withResolvedPaths sends every path argument through the callback and writes the result back in
  // place. Here both the nested vault.path ("/elsewhere" becomes "/resolved/elsewhere") and the
  // top-level vaultPath ("/v" becomes "/resolved/v") are rewritten.
  const auto resolved =
      engine.withResolvedPaths("vault.registerVault", {{"vault", record}, {"vaultPath", "/v"}},
                               [](const std::string& path) { return "/resolved" + path; });
  EXPECT_EQ(resolved.at("vault").at("path"), json::value("/resolved/elsewhere"));
  EXPECT_EQ(resolved.at("vaultPath"), json::value("/resolved/v"));
  // Fields that are not paths, such as the record's name, come through unchanged.
  EXPECT_EQ(resolved.at("vault").at("name"), json::value("V"));
}

// Each row breaks one rule: an unknown name, a missing vaultPath, a relative path, a number as a
// path, a missing pageId, a page record without id, a vault record without path, content given as
// a string, and options given as a number.
TEST_F(EngineCommandsTest, RefusesMalformedCalls) {
  const std::vector<std::pair<std::string, json::object>> calls = {
      {"vault.nothing", {}},
      {"vault.loadVaultPages", {}},
      {"vault.loadVaultPages", {{"vaultPath", "relative/folder"}}},
      {"vault.loadVaultPages", {{"vaultPath", 7}}},
      {"vault.movePageToTrash", {{"vaultPath", vaultPath}}},
      {"vault.savePageReference", {{"vaultPath", vaultPath}, {"page", {{"title", "no id"}}}}},
      {"vault.registerVault", {{"vault", {{"id", "v"}, {"name", "N"}}}}},
      {"page.savePage", {{"vaultPath", vaultPath}, {"pageId", "p"}, {"content", "text"}}},
      {"page.createFolder", {{"vaultPath", vaultPath}, {"name", "F"}, {"options", 3}}},
  };
  for (const auto& [name, args] : calls) {
    // The trace names the row's command and its serialized arguments, so a failure shows which
    // malformed call was accepted.
    SCOPED_TRACE(name + " " + json::serialize(args));
    // Each must throw CommandError; returning a neutral result would count as accepting the call.
    EXPECT_THROW(call(name, args), core::CommandError);
  }
}

}  // namespace
}  // namespace vantelo::testing
