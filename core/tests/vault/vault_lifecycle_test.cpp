// Creating, opening and erasing vault folders: the manifest as created, an
// existing vault never overwritten, erasing refused for anything but a vault.

#include <unistd.h>

#include <algorithm>
#include <functional>

#include "support/mounted_system_calls.hpp"
#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// The fixture needs nothing extra; every test works through the EngineTest helpers and the paths
// it provides.
class VaultLifecycleTest : public EngineTest {};

TEST_F(VaultLifecycleTest, CreateWritesTheManifestAndRegistersTheVault) {
  // The command returns the registry record, which includes the path; the manifest record that is
  // written does not.
  const auto created = call("vault.createVault",
                            {{"vaultPath", vaultPath}, {"name", "Notes"}, {"description", "Work"}})
                           .as_object();

  EXPECT_EQ(keysOf(created), (std::vector<std::string>{"id", "name", "path", "description",
                                                       "createdAt", "updatedAt"}));
  EXPECT_EQ(created.at("path"), json::value(vaultPath));
  const auto written = manifest();
  // A new manifest has no "folders" or "trash" key; those are added only once they are used.
  EXPECT_EQ(keysOf(written), (std::vector<std::string>{"version", "vault", "pages"}));
  EXPECT_EQ(keysOf(written.at("vault")),
            (std::vector<std::string>{"id", "name", "description", "createdAt", "updatedAt"}));
  EXPECT_EQ(written.at("vault").at("id"), created.at("id"));
  // The vault is also added to the registry at registryPath, and listVaults then reports exactly
  // one vault.
  EXPECT_EQ(readJson(registryPath).at("vaults").at(0).at("id"), created.at("id"));
  EXPECT_EQ(call("vault.listVaults").as_array().size(), 1u);
}

TEST_F(VaultLifecycleTest, AVaultWithoutDescriptionHasNoDescriptionKey) {
  createVault();
  // When no description is given the key is absent, not an empty string.
  EXPECT_FALSE(manifest().at("vault").as_object().contains("description"));
}

TEST_F(VaultLifecycleTest, CreatingOverAnExistingVaultOpensIt) {
  const auto first = createVault("Notes");
  createPage("Kept");
  const auto before = readFile(manifestPath);

  // The second call passes a different name, but it returns the existing vault's id and name and
  // leaves the manifest unchanged byte for byte.
  const auto second = createVault("Other");

  EXPECT_EQ(second.at("id"), first.at("id"));
  EXPECT_EQ(second.at("name"), json::value("Notes"));
  EXPECT_EQ(readFile(manifestPath), before);
  EXPECT_NE(logText().find("Vault already exists, opening it instead:"), std::string::npos);
}

TEST_F(VaultLifecycleTest, CreatingOverADamagedManifestMovesItAsideFirst) {
  // Truncated JSON, so the manifest cannot be parsed.
  writeText(manifestPath, "{\"version\": \"1.0.0\", \"pages\": [");

  const auto created = createVault();

  EXPECT_TRUE(created.contains("id"));
  EXPECT_EQ(manifest().at("vault").at("id"), created.at("id"));
  std::vector<std::filesystem::path> aside;
  // The damaged copy's name ends in a suffix the test cannot predict, so it is found by prefix, in
  // the same folder as the manifest.
  for (const auto& entry : std::filesystem::directory_iterator(manifestPath.parent_path())) {
    if (entry.path().filename().string().starts_with("vault.json.damaged-")) {
      aside.push_back(entry.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  // The moved-aside copy keeps the damaged bytes exactly, so nothing the user had is lost.
  EXPECT_EQ(readFile(aside[0]), "{\"version\": \"1.0.0\", \"pages\": [");
  EXPECT_NE(logText().find("Damaged manifest moved aside to: " + aside[0].string()),
            std::string::npos);
}

TEST_F(VaultLifecycleTest, OpenRefusesFoldersWithoutAUsableManifest) {
  std::filesystem::create_directories(vault);
  // A folder with no manifest is refused, and the log names the path.
  EXPECT_TRUE(call("vault.openVault", {{"vaultPath", vaultPath}}).is_null());
  EXPECT_NE(logText().find("[vaultService] Not a valid vault: " + vaultPath), std::string::npos);

  writeText(manifestPath, "not json");
  // isValidVault still answers true for a manifest that is not JSON, while openVault refuses it
  // and nothing is written to the registry.
  EXPECT_EQ(call("vault.isValidVault", {{"vaultPath", vaultPath}}), json::value(true));
  EXPECT_TRUE(call("vault.openVault", {{"vaultPath", vaultPath}}).is_null());
  EXPECT_FALSE(std::filesystem::exists(registryPath)) << "nothing is registered";
}

TEST_F(VaultLifecycleTest, OpenReturnsTheManifestRecordWithItsPath) {
  writeText(manifestPath, R"({"version":"1.0.0","vault":{"id":"v1","name":"Notes","color":"red",
    "createdAt":"2020-01-01T00:00:00.000Z","updatedAt":"2020-01-01T00:00:00.000Z"},"pages":[]})");

  const auto opened = call("vault.openVault", {{"vaultPath", vaultPath}});

  // Open returns the manifest's vault object, including keys the engine never writes such as
  // "color", with "path" appended last.
  EXPECT_EQ(keysOf(opened),
            (std::vector<std::string>{"id", "name", "color", "createdAt", "updatedAt", "path"}));
  // Opening also records the vault's id as the last one opened.
  EXPECT_EQ(readJson(registryPath).at("lastOpenedVaultId"), json::value("v1"));
}

// A vault may live in a folder that held other things first: deleting its
// data takes what the vault owns and nothing else, never crosses into a disk
// mounted there, and answers true exactly when the vault's own files are gone.
TEST_F(VaultLifecycleTest, DeleteTakesOnlyWhatTheVaultOwns) {
  namespace stdfs = std::filesystem;
  // Engine-shaped ids: listed appears in pages, trashed in the trash, and unlisted in neither.
  const std::string listed = "0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d";
  const std::string trashed = "1c9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d";
  const std::string unlisted = "2d9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d";
  const auto outside = root / "outside";
  // The mounted-system-calls layer below is given this path, which the last case relies on.
  const auto mountPoint = vault / ".vantelo" / "disk";
  // A separate engine built on those system calls; the other tests use the fixture's engine.
  core::EngineCommands mountedEngine{
      core::EngineConfig{appData, {home}},
      fs::makePosixFileSystem(std::make_shared<fs::testing::MountedSystemCalls>(mountPoint))};
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool deleted;
    // Sorted paths relative to the vault, including folders; empty means the vault folder itself
    // is gone.
    std::vector<std::string> left;  // beneath the vault folder afterwards
  };
  const std::vector<Case> cases{
      {"nothing but the vault", [] {}, true, {}},
      {"a file of the user's",
       [&] { writeText(vault / "thesis.pdf", "keep"); },
       true,
       {"thesis.pdf"}},
      {"a folder of the user's files",
       [&] {
         writeText(vault / "code" / "main.c", "keep");
         writeText(vault / "code" / "lib" / "util.c", "keep");
       },
       true,
       {"code", "code/lib", "code/lib/util.c", "code/main.c"}},
      {"a page file the manifest does not list",
       [&] { writeText(vault / (unlisted + ".json"), "keep"); },
       true,
       {unlisted + ".json"}},
      {"a damaged page file set aside",
       [&] { writeText(vault / (listed + ".json.damaged-1"), "keep"); },
       true,
       {listed + ".json.damaged-1"}},
      {"a listed page file that is a link to a file outside",
       [&] {
         stdfs::remove(vault / (listed + ".json"));
         stdfs::create_symlink(outside / "kept.txt", vault / (listed + ".json"));
       },
       true,
       {}},
      {"a link to a folder outside inside the metadata folder",
       [&] { stdfs::create_directory_symlink(outside, vault / ".vantelo" / "shortcut"); },
       true,
       {}},
      {"a link of the user's to a folder outside",
       [&] { stdfs::create_directory_symlink(outside, vault / "shortcut"); },
       true,
       {"shortcut"}},
      {"a disk mounted inside the metadata folder",
       [&] {
         writeText(mountPoint / "disk.txt", "keep");
         writeText(vault / "thesis.pdf", "keep");
       },
       false,
       {".vantelo", ".vantelo/disk", ".vantelo/disk/disk.txt", "thesis.pdf"}},
  };
  // Each case rebuilds both the vault and the outside tree, since a case may have removed the
  // vault folder.
  for (const auto& [name, arrange, deleted, left] : cases) {
    SCOPED_TRACE(name);
    stdfs::remove_all(vault);
    stdfs::remove_all(outside);
    writeText(outside / "kept.txt", "keep");
    writeText(outside / "projects" / "big.txt", "keep");
    // The manifest names listed as a page and trashed in the trash; both files are written next,
    // so both count as the vault's own.
    writeText(manifestPath, R"({"version":"1.0.0","vault":{"id":"v","name":"N"},"pages":[{"id":")" +
                                listed +
                                R"("}],"trash":[{"id":"t","type":"page","originalData":{"id":")" +
                                trashed + R"("}}]})");
    writeText(vault / (listed + ".json"), "{}");
    writeText(vault / (trashed + ".json"), "{}");
    // Each case's setup runs after the common layout, so it can replace the listed page file or
    // add its own entries.
    arrange();

    EXPECT_EQ(mountedEngine.run("vault.deleteVaultData", {{"vaultPath", vaultPath}},
                                [](std::string_view) {}),
              json::value(deleted));

    std::vector<std::string> found;
    if (stdfs::exists(vault)) {
      // The recursive iterator does not follow directory links by default, so a surviving link
      // shows up as one entry and nothing is listed outside the vault.
      for (const auto& entry : stdfs::recursive_directory_iterator(vault)) {
        found.push_back(entry.path().lexically_relative(vault).string());
      }
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, left);
    // The vault folder itself is removed exactly when nothing of the user's remains beneath it.
    EXPECT_EQ(stdfs::exists(vault), !left.empty());
    // The outside tree survives every case, including those where a link inside the vault points
    // to it.
    EXPECT_EQ(readFile(outside / "kept.txt"), "keep");
    EXPECT_EQ(readFile(outside / "projects" / "big.txt"), "keep");
  }
}

// Without a readable manifest nothing tells the vault's page files from the others.
TEST_F(VaultLifecycleTest, DeleteRefusesAVaultWhoseManifestCannotBeRead) {
  const std::string page = "0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d.json";
  // Truncated JSON, an array, and an object without "pages": each is refused with false, and the
  // manifest and page file stay byte for byte as they were.
  for (const std::string_view damaged : {"{\"pages\": [", "[]", "{\"vault\":{}}"}) {
    SCOPED_TRACE(damaged);
    writeText(manifestPath, damaged);
    writeText(vault / page, "{}");
    EXPECT_EQ(call("vault.deleteVaultData", {{"vaultPath", vaultPath}}), json::value(false));
    EXPECT_EQ(readFile(manifestPath), damaged);
    EXPECT_EQ(readFile(vault / page), "{}");
  }
}

TEST_F(VaultLifecycleTest, DeleteRefusesFoldersThatAreNotVaultsAndTheProtectedRoots) {
  writeText(vault / "notes.txt", "mine");
  // Home holds a manifest, so it looks like a vault; it is still refused as a protected folder.
  writeText(home / ".vantelo" / "vault.json", "{}");
  struct Case {
    std::filesystem::path folder;
    const char* log;
  };
  // Home is tried as given and with a trailing slash, alongside the fixture root and "/"; the
  // vault folder has no manifest, so it is refused as not a vault.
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
  // root/lnk is a link to real, so linkedHome and real/h name the same folder.
  const auto linkedHome = root / "lnk" / "h";  // HOME reached through a linked parent
  const auto documents = real / "h" / "Documents";
  const auto outside = root / "outside";
  // A minimal manifest lets each folder pass the vault check, so only the protection rules can
  // refuse it.
  const auto manifestIn = [](const stdfs::path& folder) {
    writeText(folder / ".vantelo" / "vault.json", R"({"vault":{},"pages":[]})");
  };
  // The protected folders are given in their linked spelling; the cases spell them other ways to
  // show that matching happens on the resolved folder.
  core::EngineCommands homeEngine{
      core::EngineConfig{appData, {linkedHome, linkedHome / "Documents"}}, files};
  struct Case {
    const char* name;
    std::string spelled;
    stdfs::path removed;  // empty: refused
  };
  // Cases in order: home through the link and by its real path, a link to Documents, and a folder
  // above home are all refused; the vault is removed without following its shortcut, also when
  // reached through vlink with a doubled slash.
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
  // Everything is rebuilt for each case, because the last two cases remove the vault's metadata.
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
      EXPECT_FALSE(stdfs::exists(removed / ".vantelo"));
    }
    EXPECT_EQ(readFile(documents / "thesis.txt"), "keep me");
    EXPECT_EQ(readFile(outside / "projects" / "big.txt"), "keep me");
    // Home's own manifest survives every case, including the ones that remove a vault inside home.
    EXPECT_TRUE(stdfs::exists(real / "h" / ".vantelo" / "vault.json"));
  }
}

TEST_F(VaultLifecycleTest, MetadataPathsAreJoinedAndNormalised) {
  // A trailing slash and "." segments are removed before ".vantelo" and "vault.json" are joined
  // on.
  EXPECT_EQ(call("vault.getVaultMetaDir", {{"vaultPath", "/data/notes/"}}),
            json::value("/data/notes/.vantelo"));
  EXPECT_EQ(call("vault.getVaultManifestPath", {{"vaultPath", "/data/./notes"}}),
            json::value("/data/notes/.vantelo/vault.json"));
}

TEST_F(VaultLifecycleTest, TemporaryFilesOfKilledWritersAreRemovedOnFirstUse) {
  const std::string dead = ".tmp-2147483000-1";  // no process has this id
  // The running test's own process id, so this temporary file counts as still being written.
  const std::string alive = ".tmp-" + std::to_string(::getpid()) + "-1";
  writeText(appData / (".vaults.json" + dead), "partial");
  createVault();
  writeText(manifestPath.parent_path() / (".vault.json" + dead), "partial");
  writeText(manifestPath.parent_path() / (".vault.json" + alive), "being written");
  // Leftovers of the dead process go in all three places the engine writes: app data, the metadata
  // folder and the vault folder.
  writeText(vault / (".page.json" + dead), "partial");

  call("vault.openVault", {{"vaultPath", vaultPath}});

  EXPECT_FALSE(std::filesystem::exists(appData / (".vaults.json" + dead)));
  EXPECT_FALSE(std::filesystem::exists(manifestPath.parent_path() / (".vault.json" + dead)));
  EXPECT_FALSE(std::filesystem::exists(vault / (".page.json" + dead)));
  // Only temporary files whose process id has no running process are removed; the live process's
  // file stays.
  EXPECT_TRUE(std::filesystem::exists(manifestPath.parent_path() / (".vault.json" + alive)));
}

}  // namespace
}  // namespace vantelo::testing
