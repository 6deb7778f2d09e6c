// The registry of known vaults: created when missing, one entry per folder,
// a damaged file moved aside (never overwritten), unknown keys kept.

#include <chrono>
#include <thread>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Checks the registry file of known vaults in the app data folder. registry reads that file
// straight from disk, and damagedCopies lists the damaged files moved aside beside it. Cases cover
// a missing file created empty, one entry per folder however its path is spelled, and
// lastOpenedVaultId kept in step. Damaged files are moved aside before any new write. A file that
// cannot be read is left alone, and keys the engine does not know survive each writer.
class RegistryTest : public EngineTest {
 protected:
  json::object registry() { return readJson(registryPath).as_object(); }

  // Finds files whose name starts with the registry's name and ".damaged-", next to the registry.
  std::vector<std::filesystem::path> damagedCopies() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(appData)) {
      if (entry.path().filename().string().starts_with("vaults.json.damaged-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
};

TEST_F(RegistryTest, AMissingRegistryIsCreatedEmpty) {
  const auto loaded = call("vault.loadVaultRegistry");

  EXPECT_EQ(loaded, json::parse(R"({"version":"1.0.0","vaults":[]})"));
  // Written with two-space indentation and no trailing newline.
  EXPECT_EQ(readFile(registryPath), "{\n  \"version\": \"1.0.0\",\n  \"vaults\": []\n}");
  EXPECT_NE(logText().find("[vaultService] Registry file not found, creating empty registry"),
            std::string::npos);
}

TEST_F(RegistryTest, OpeningAFolderTwiceKeepsOneEntryAndItsFirstAddedTime) {
  const auto created = createVault("Notes");
  const auto first = registry().at("vaults").at(0).as_object();
  // The wait lets the second open get a later lastOpenedAt.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));

  call("vault.openVault", {{"vaultPath", vaultPath}});

  const auto entries = registry().at("vaults").as_array();
  ASSERT_EQ(entries.size(), 1u);
  const auto& entry = entries.at(0).as_object();
  EXPECT_EQ(keysOf(entry),
            (std::vector<std::string>{"id", "name", "path", "addedAt", "lastOpenedAt"}));
  EXPECT_EQ(entry.at("id"), created.at("id"));
  EXPECT_EQ(entry.at("path"), json::value(vaultPath));
  EXPECT_EQ(entry.at("addedAt"), first.at("addedAt"));
  // These fixed-width time stamps sort as strings in time order, so a string comparison checks
  // that the time moved on.
  EXPECT_GT(entry.at("lastOpenedAt").as_string(), first.at("lastOpenedAt").as_string());
  EXPECT_EQ(registry().at("lastOpenedVaultId"), created.at("id"));
}

TEST_F(RegistryTest, UnregisteringTheLastOpenedVaultRemovesItsId) {
  const auto created = createVault();

  EXPECT_EQ(call("vault.unregisterVault", {{"id", created.at("id")}}), json::value(true));

  // Removing the entry also removes lastOpenedVaultId, so only version and an empty list remain.
  EXPECT_EQ(readFile(registryPath), "{\n  \"version\": \"1.0.0\",\n  \"vaults\": []\n}");
  // The vault's manifest stays on disk.
  EXPECT_TRUE(std::filesystem::exists(manifestPath)) << "the folder is not touched";
}

TEST_F(RegistryTest, MarkingAnUnknownVaultWritesNothing) {
  createVault();
  const auto writes = files->writeCount(registryPath);

  EXPECT_EQ(call("vault.markVaultOpened", {{"id", "no-such-vault"}}), json::value(false));
  // Reads the registry's write count, so a refused mark is shown to leave the file unwritten.
  EXPECT_EQ(files->writeCount(registryPath), writes);
}

TEST_F(RegistryTest, ADamagedRegistryIsMovedAsideBeforeAFreshOneIsWritten) {
  for (const std::string_view damaged :
       {"{\"version\": \"1.0.0\", \"vaults\": [", "[1, 2]", "{\"vaults\": {}}"}) {
    SCOPED_TRACE(damaged);
    // Each case starts with no app data folder, so exactly one damaged copy is expected.
    std::filesystem::remove_all(appData);
    writeText(registryPath, damaged);

    // A damaged file gives an empty list rather than an error.
    EXPECT_EQ(call("vault.listVaults"), json::array());

    const auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), damaged);
    EXPECT_EQ(registry(), json::parse(R"({"version":"1.0.0","vaults":[]})"));
    EXPECT_NE(logText().find("moved aside to: " + copies[0].string()), std::string::npos);
  }
}

TEST_F(RegistryTest, AnUnreadableRegistryIsNeverReplaced) {
  writeText(registryPath, R"({"version":"1.0.0","vaults":[]})");
  // Reading the file fails, which is not the same as the file being damaged.
  files->denyAccess(registryPath);

  EXPECT_EQ(call("vault.loadVaultRegistry"), json::parse(R"({"version":"1.0.0","vaults":[]})"));
  // Registering is refused so the unreadable file is never overwritten.
  EXPECT_EQ(call("vault.registerVault",
                 {{"vault", {{"id", "v1"}, {"name", "Notes"}, {"path", vaultPath}}}}),
            json::value(false));
  files->clearFaults();
  EXPECT_EQ(readFile(registryPath), R"({"version":"1.0.0","vaults":[]})");
  // No damaged copy is made: the file was never read as broken.
  EXPECT_TRUE(damagedCopies().empty());
}

TEST_F(RegistryTest, UnknownKeysSurviveEveryWriter) {
  writeText(registryPath, R"({
  "version": "1.0.0",
  "theme": {"accent": "green"},
  "vaults": [{"id": "v1", "name": "Old", "path": ")" +
                              vaultPath +
                              R"(", "pinned": true, "addedAt": "2020-01-01T00:00:00.000Z",
             "lastOpenedAt": "2020-01-01T00:00:00.000Z"}]
})");

  call("vault.registerVault", {{"vault", {{"id", "v1"}, {"name", "New"}, {"path", vaultPath}}}});
  call("vault.markVaultOpened", {{"id", "v1"}});
  call("vault.unregisterVault", {{"id", "other"}});

  const auto written = registry();
  // The unknown top-level key keeps its place, and lastOpenedVaultId is appended.
  EXPECT_EQ(keysOf(written),
            (std::vector<std::string>{"version", "theme", "vaults", "lastOpenedVaultId"}));
  const auto& entry = written.at("vaults").at(0).as_object();
  EXPECT_EQ(keysOf(entry),
            (std::vector<std::string>{"id", "name", "path", "addedAt", "lastOpenedAt", "pinned"}));
  EXPECT_EQ(entry.at("name"), json::value("New"));
  // Registering again updates the name but keeps the first addedAt.
  EXPECT_EQ(entry.at("addedAt"), json::value("2020-01-01T00:00:00.000Z"));
}

TEST_F(RegistryTest, OneFolderIsOneEntryHoweverItsPathIsSpelled) {
  std::filesystem::create_directories(vault);
  std::filesystem::create_directory_symlink(vault, root / "shortcut");
  // Variants: a trailing slash, a leading double slash, "/.", "./" and "//", a symbolic link, and
  // a ".." through home.
  const std::string spellings[] = {vaultPath,
                                   vaultPath + "/",
                                   "/" + vaultPath,
                                   vaultPath + "/.",
                                   root.path().string() + "/./vault//",
                                   (root / "shortcut").string(),
                                   (root / "home" / ".." / "vault").string()};
  // home must exist for the ".." spelling to resolve.
  std::filesystem::create_directories(home);
  const auto created = call("vault.createVault", {{"vaultPath", spellings[0]}, {"name", "Notes"}});
  for (const auto& spelled : spellings) {
    SCOPED_TRACE(spelled);
    const auto opened = call("vault.openVault", {{"vaultPath", spelled}});
    // Every spelling resolves to the one folder path.
    EXPECT_EQ(opened.at("path"), json::value(vaultPath)) << "the record carries the resolved path";
    call("vault.registerVault",
         {{"vault", {{"id", created.at("id")}, {"name", "Notes"}, {"path", spelled}}}});
    const auto entries = registry().at("vaults").as_array();
    ASSERT_EQ(entries.size(), 1u);
    // The stored path is the resolved one, not the spelling given.
    EXPECT_EQ(entries.at(0).at("path"), json::value(vaultPath));
  }
  // Entries an older registry kept apart for one folder fold into the first.
  auto old = registry();
  // An entry for the same folder, kept apart by its trailing slash.
  old["vaults"].as_array().push_back(
      {{"id", "older"}, {"name", "Twin"}, {"path", vaultPath + "/"}, {"addedAt", "x"}});
  writeText(registryPath, vantelo::json::stringify(old));
  // Opening again writes the registry and folds the duplicate into the first entry.
  call("vault.openVault", {{"vaultPath", spellings[5]}});
  EXPECT_EQ(registry().at("vaults").as_array().size(), 1u);
}

}  // namespace
}  // namespace vantelo::testing
