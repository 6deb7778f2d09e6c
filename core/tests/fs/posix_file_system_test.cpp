// The real file system on a real folder: results, and errors that say what
// failed where.

#include "vantelo/fs/posix_file_system.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "support/temp_folder.hpp"

namespace {

using vantelo::fs::FsError;
using vantelo::testing::TempFolder;

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class PosixFileSystemTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::shared_ptr<vantelo::fs::FileSystem> fs = vantelo::fs::makePosixFileSystem();
};

TEST_F(PosixFileSystemTest, AtomicWriteCreatesAndReplacesWithoutLeavingTemporaryFiles) {
  const auto file = folder / "vault.json";
  fs->writeFileAtomic(file, "first");
  const auto firstStamp = fs->stamp(file);
  fs->writeFileAtomic(file, std::string("second\0with nul", 15));

  EXPECT_EQ(vantelo::testing::readFile(file), std::string("second\0with nul", 15));
  EXPECT_EQ(fs->readFile(file), std::string("second\0with nul", 15));
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"vault.json"});
  // A replacement is a new file: the stamp tells a cache to re-read it.
  EXPECT_NE(fs->stamp(file), firstStamp);
}

TEST_F(PosixFileSystemTest, ErrorsNameOperationPathAndCause) {
  const auto missing = folder / "missing.json";
  const auto expectError = [](const auto& call, const std::string& message) {
    try {
      call();
      ADD_FAILURE() << "no error for: " << message;
    } catch (const FsError& error) {
      EXPECT_EQ(error.what(), message);
    }
  };
  expectError([&] { fs->readFile(missing); },
              "open failed for " + missing.string() + ": No such file or directory");
  expectError([&] { fs->stamp(missing); },
              "stat failed for " + missing.string() + ": No such file or directory");
  expectError([&] { fs->remove(missing); },
              "remove failed for " + missing.string() + ": No such file or directory");
  expectError([&] { fs->writeFileAtomic(folder / "no-such-folder" / "a.json", "x"); },
              "create failed for " + (folder / "no-such-folder" / "a.json").string() +
                  ": No such file or directory");
}

TEST_F(PosixFileSystemTest, CreateDirectoriesMakesParentsAndAcceptsExistingOnes) {
  const auto nested = folder / "a" / "b" / "c";
  fs->createDirectories(nested);
  fs->createDirectories(nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested));

  fs->writeFileAtomic(folder / "file", "x");
  EXPECT_THROW(fs->createDirectories(folder / "file" / "sub"), FsError);
}

TEST_F(PosixFileSystemTest, ListDirectoryReportsTypesWithoutFollowingLinks) {
  fs->writeFileAtomic(folder / "page.json", "{}");
  fs->createDirectories(folder / ".vantelo");
  std::filesystem::create_directory_symlink(folder / ".vantelo", folder / "link");

  auto entries = fs->listDirectory(folder.path());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, ".vantelo");
  EXPECT_TRUE(entries[0].isDirectory);
  EXPECT_EQ(entries[1].name, "link");
  EXPECT_TRUE(entries[1].isSymlink);
  EXPECT_FALSE(entries[1].isDirectory);
  EXPECT_EQ(entries[2].name, "page.json");
  EXPECT_TRUE(entries[2].isFile);
  EXPECT_THROW(fs->listDirectory(folder / "missing"), FsError);
}

TEST_F(PosixFileSystemTest, RemoveTakesFilesAndEmptyFoldersAndRemoveAllTakesTrees) {
  fs->createDirectories(folder / "vault" / ".vantelo");
  fs->writeFileAtomic(folder / "vault" / ".vantelo" / "vault.json", "{}");
  fs->writeFileAtomic(folder / "vault" / "p.json", "{}");
  std::filesystem::create_symlink(folder.path(), folder / "vault" / "outside");

  EXPECT_THROW(fs->remove(folder / "vault"), FsError);
  fs->remove(folder / "vault" / "p.json");
  EXPECT_FALSE(fs->exists(folder / "vault" / "p.json"));

  fs->removeAll(folder / "vault");
  EXPECT_FALSE(fs->exists(folder / "vault"));
  // The link was removed, not followed: the folder it pointed at is still here.
  EXPECT_TRUE(std::filesystem::exists(folder.path()));
  EXPECT_THROW(fs->removeAll(folder / "vault"), FsError);
}

TEST_F(PosixFileSystemTest, RenameMovesAFileOverAnother) {
  fs->writeFileAtomic(folder / "a", "A");
  fs->writeFileAtomic(folder / "b", "B");
  fs->rename(folder / "a", folder / "b");
  EXPECT_FALSE(fs->exists(folder / "a"));
  EXPECT_EQ(fs->readFile(folder / "b"), "A");
}

TEST_F(PosixFileSystemTest, AbandonedTemporaryFilesAreRemovedAndLiveOnesKept) {
  // No process can have this id: it is above the kernel's largest pid.
  const std::string deadWriter = ".vault.json.tmp-999999999-1";
  const std::string liveWriter = ".vault.json.tmp-" + std::to_string(::getpid()) + "-1";
  for (const auto& name : {deadWriter, liveWriter, std::string("vault.json")}) {
    fs->writeFileAtomic(folder / name, "partial");
  }
  EXPECT_EQ(vantelo::fs::removeAbandonedTemporaryFiles(*fs, folder.path()), 1u);
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{liveWriter, "vault.json"}));
}

TEST(TemporaryFileNames, AreRecognisedWithTheirTarget) {
  using vantelo::fs::temporaryFileTarget;
  EXPECT_EQ(temporaryFileTarget("/v/.vault.json.tmp-12-3"), std::filesystem::path("/v/vault.json"));
  EXPECT_EQ(temporaryFileTarget("/v/.a.tmp-b.json.tmp-1-1"),
            std::filesystem::path("/v/a.tmp-b.json"));
  for (const char* other : {"/v/vault.json", "/v/.vault.json", "/v/.tmp-1-2", "/v/.x.tmp-abc",
                            "/v/x.tmp-1-2", "/v/.x.tmp-"}) {
    EXPECT_FALSE(temporaryFileTarget(other).has_value()) << other;
  }
}

}  // namespace
