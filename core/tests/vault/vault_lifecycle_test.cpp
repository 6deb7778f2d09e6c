// Creating, opening and erasing vault folders: the manifest as created, an
// existing vault never overwritten, erasing refused for anything but a vault.

#include <unistd.h>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

class VaultLifecycleTest : public EngineTest {};

TEST_F(VaultLifecycleTest, CreateWritesTheManifestAndRegistersTheVault) {
  const auto created = call("vault.createVault",
                            {{"vaultPath", vaultPath}, {"name", "Notes"}, {"description", "Work"}})
                           .as_object();

  EXPECT_EQ(keysOf(created), (std::vector<std::string>{"id", "name", "path", "description",
                                                       "createdAt", "updatedAt"}));
  EXPECT_EQ(created.at("path"), json::value(vaultPath));
  const auto written = manifest();
  EXPECT_EQ(keysOf(written), (std::vector<std::string>{"version", "vault", "pages"}));
  EXPECT_EQ(keysOf(written.at("vault")),
            (std::vector<std::string>{"id", "name", "description", "createdAt", "updatedAt"}));
  EXPECT_EQ(written.at("vault").at("id"), created.at("id"));
  EXPECT_EQ(readJson(registryPath).at("vaults").at(0).at("id"), created.at("id"));
  EXPECT_EQ(call("vault.listVaults").as_array().size(), 1u);
}

TEST_F(VaultLifecycleTest, AVaultWithoutDescriptionHasNoDescriptionKey) {
  createVault();
  EXPECT_FALSE(manifest().at("vault").as_object().contains("description"));
}

TEST_F(VaultLifecycleTest, CreatingOverAnExistingVaultOpensIt) {
  const auto first = createVault("Notes");
  createPage("Kept");
  const auto before = readFile(manifestPath);

  const auto second = createVault("Other");

  EXPECT_EQ(second.at("id"), first.at("id"));
  EXPECT_EQ(second.at("name"), json::value("Notes"));
  EXPECT_EQ(readFile(manifestPath), before);
  EXPECT_NE(logText().find("Vault already exists, opening it instead:"), std::string::npos);
}

TEST_F(VaultLifecycleTest, CreatingOverADamagedManifestMovesItAsideFirst) {
  writeText(manifestPath, "{\"version\": \"1.0.0\", \"pages\": [");

  const auto created = createVault();

  EXPECT_TRUE(created.contains("id"));
  EXPECT_EQ(manifest().at("vault").at("id"), created.at("id"));
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(manifestPath.parent_path())) {
    if (entry.path().filename().string().starts_with("vault.json.damaged-")) {
      aside.push_back(entry.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), "{\"version\": \"1.0.0\", \"pages\": [");
  EXPECT_NE(logText().find("Damaged manifest moved aside to: " + aside[0].string()),
            std::string::npos);
}

TEST_F(VaultLifecycleTest, OpenRefusesFoldersWithoutAUsableManifest) {
  std::filesystem::create_directories(vault);
  EXPECT_TRUE(call("vault.openVault", {{"vaultPath", vaultPath}}).is_null());
  EXPECT_NE(logText().find("[vaultService] Not a valid vault: " + vaultPath), std::string::npos);

  writeText(manifestPath, "not json");
  EXPECT_EQ(call("vault.isValidVault", {{"vaultPath", vaultPath}}), json::value(true));
  EXPECT_TRUE(call("vault.openVault", {{"vaultPath", vaultPath}}).is_null());
  EXPECT_FALSE(std::filesystem::exists(registryPath)) << "nothing is registered";
}

TEST_F(VaultLifecycleTest, OpenReturnsTheManifestRecordWithItsPath) {
  writeText(manifestPath, R"({"version":"1.0.0","vault":{"id":"v1","name":"Notes","color":"red",
    "createdAt":"2020-01-01T00:00:00.000Z","updatedAt":"2020-01-01T00:00:00.000Z"},"pages":[]})");

  const auto opened = call("vault.openVault", {{"vaultPath", vaultPath}});

  EXPECT_EQ(keysOf(opened),
            (std::vector<std::string>{"id", "name", "color", "createdAt", "updatedAt", "path"}));
  EXPECT_EQ(readJson(registryPath).at("lastOpenedVaultId"), json::value("v1"));
}

TEST_F(VaultLifecycleTest, DeleteErasesTheWholeVaultFolder) {
  createVault();
  writeText(vault / "notes.txt", "mine");

  EXPECT_EQ(call("vault.deleteVaultData", {{"vaultPath", vaultPath}}), json::value(true));
  EXPECT_FALSE(std::filesystem::exists(vault));
}

TEST_F(VaultLifecycleTest, DeleteRefusesFoldersThatAreNotVaultsAndTheProtectedRoots) {
  writeText(vault / "notes.txt", "mine");
  writeText(home / ".vantelo" / "vault.json", "{}");
  struct Case {
    std::filesystem::path folder;
    const char* log;
  };
  for (const auto& [folder, log] :
       std::vector<Case>{{vault, "Refusing to delete a folder that is not a vault:"},
                         {home, "Refusing to delete a protected folder:"},
                         {home.string() + "/", "Refusing to delete a protected folder:"},
                         {root.path(), "Refusing to delete a protected folder:"},
                         {"/", "Refusing to delete a protected folder:"}}) {
    SCOPED_TRACE(folder.string());
    EXPECT_EQ(call("vault.deleteVaultData", {{"vaultPath", folder.string()}}), json::value(false));
    EXPECT_NE(logText().find(log), std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::exists(vault / "notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(home / ".vantelo" / "vault.json"));
}

// Deletion decides on the folder the system would remove, never on the
// spelling, and follows no link while it removes.
TEST_F(VaultLifecycleTest, DeleteResolvesTheFolderFirstAndFollowsNoLink) {
  namespace stdfs = std::filesystem;
  const auto real = root / "real";
  const auto linkedHome = root / "lnk" / "h";  // HOME reached through a linked parent
  const auto documents = real / "h" / "Documents";
  const auto outside = root / "outside";
  const auto manifestIn = [](const stdfs::path& folder) {
    writeText(folder / ".vantelo" / "vault.json", R"({"vault":{},"pages":[]})");
  };
  core::EngineCommands homeEngine{
      core::EngineConfig{appData, {linkedHome, linkedHome / "Documents"}}, files};
  struct Case {
    const char* name;
    std::string spelled;
    stdfs::path removed;  // empty: refused
  };
  const std::vector<Case> cases{
      {"home through its linked parent", linkedHome.string(), {}},
      {"home by its real path", (real / "h").string(), {}},
      {"a link to Documents, with a trailing slash", (real / "h" / "notes").string() + "/", {}},
      {"a folder above home", real.string(), {}},
      {"a vault holding a link to elsewhere", (real / "h" / "vault").string(),
       real / "h" / "vault"},
      {"a vault spelled through a link", (linkedHome / "vlink").string() + "//",
       real / "h" / "vault"},
  };
  for (const auto& [name, spelled, removed] : cases) {
    SCOPED_TRACE(name);
    stdfs::remove_all(real);
    stdfs::remove_all(root / "lnk");
    stdfs::remove_all(outside);
    stdfs::create_directory_symlink(real, root / "lnk");
    manifestIn(real / "h");
    manifestIn(documents);
    writeText(documents / "thesis.txt", "keep me");
    stdfs::create_directory_symlink(documents, real / "h" / "notes");
    manifestIn(real / "h" / "vault");
    writeText(outside / "projects" / "big.txt", "keep me");
    stdfs::create_directory_symlink(outside, real / "h" / "vault" / "shortcut");
    stdfs::create_directory_symlink(real / "h" / "vault", real / "h" / "vlink");

    const auto deleted =
        homeEngine.run("vault.deleteVaultData", {{"vaultPath", spelled}}, [](std::string_view) {});

    EXPECT_EQ(deleted, json::value(!removed.empty()));
    if (!removed.empty()) {
      EXPECT_FALSE(stdfs::exists(removed));
    }
    EXPECT_EQ(readFile(documents / "thesis.txt"), "keep me");
    EXPECT_EQ(readFile(outside / "projects" / "big.txt"), "keep me");
    EXPECT_TRUE(stdfs::exists(real / "h" / ".vantelo" / "vault.json"));
  }
}

TEST_F(VaultLifecycleTest, MetadataPathsAreJoinedAndNormalised) {
  EXPECT_EQ(call("vault.getVaultMetaDir", {{"vaultPath", "/data/notes/"}}),
            json::value("/data/notes/.vantelo"));
  EXPECT_EQ(call("vault.getVaultManifestPath", {{"vaultPath", "/data/./notes"}}),
            json::value("/data/notes/.vantelo/vault.json"));
}

TEST_F(VaultLifecycleTest, TemporaryFilesOfKilledWritersAreRemovedOnFirstUse) {
  const std::string dead = ".tmp-2147483000-1";  // no process has this id
  const std::string alive = ".tmp-" + std::to_string(::getpid()) + "-1";
  writeText(appData / (".vaults.json" + dead), "partial");
  createVault();
  writeText(manifestPath.parent_path() / (".vault.json" + dead), "partial");
  writeText(manifestPath.parent_path() / (".vault.json" + alive), "being written");
  writeText(vault / (".page.json" + dead), "partial");

  call("vault.openVault", {{"vaultPath", vaultPath}});

  EXPECT_FALSE(std::filesystem::exists(appData / (".vaults.json" + dead)));
  EXPECT_FALSE(std::filesystem::exists(manifestPath.parent_path() / (".vault.json" + dead)));
  EXPECT_FALSE(std::filesystem::exists(vault / (".page.json" + dead)));
  EXPECT_TRUE(std::filesystem::exists(manifestPath.parent_path() / (".vault.json" + alive)));
}

}  // namespace
}  // namespace vantelo::testing
