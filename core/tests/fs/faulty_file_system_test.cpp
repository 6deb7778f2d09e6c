// Every injected failure of an atomic write leaves the previous file as it
// was and no temporary file behind; a crash at any step leaves the old or the
// new file, and the new one whenever the write was reported done.

#include "support/faulty_file_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/temp_folder.hpp"
#include "vantelo/fs/posix_file_system.hpp"

namespace {

using vantelo::fs::FsError;
using vantelo::fs::testing::FaultyFileSystem;
using vantelo::testing::TempFolder;

// True when any entry directly in `folder` (not in its subfolders) is a temporary file by
// isTemporaryFile's rule.
bool hasTemporaryFiles(const std::filesystem::path& folder) {
  return std::any_of(std::filesystem::directory_iterator(folder), {},
                     [](const auto& entry) { return vantelo::fs::isTemporaryFile(entry.path()); });
}

// Each test gets a fresh temporary folder; `file` is the target that every write replaces, and the
// two contents differ so a survivor shows which write it came from.
class FaultyFileSystemTest : public ::testing::Test {
 protected:
  TempFolder folder;
  FaultyFileSystem fs;
  const std::filesystem::path file = folder / "vault.json";
  const std::string oldContents = R"({"version":"1.0.0","pages":[]})";
  const std::string newContents = R"({"version":"1.0.0","pages":[{"id":"a"}]})";
};

TEST_F(FaultyFileSystemTest, FailedWritesKeepThePreviousFileAndCleanUp) {
  struct Fault {
    const char* name;
    std::function<void(FaultyFileSystem&, const std::filesystem::path&)> inject;
    const char* cause;
  };
  // Each fault is injected after a clean write of oldContents; `cause` is the error text that the
  // thrown message must contain, along with the file's path.
  const std::vector<Fault> faults = {
      {"write fails after 10 bytes", [](auto& faulty, auto&) { faulty.failWritesAfter(10); },
       "Input/output error"},
      {"write fails before any byte", [](auto& faulty, auto&) { faulty.failWritesAfter(0); },
       "Input/output error"},
      {"rename fails", [](auto& faulty, auto&) { faulty.failRenames(); }, "Input/output error"},
      {"disk full", [](auto& faulty, auto&) { faulty.fillDisk(7); }, "No space left on device"},
      {"permission denied", [](auto& faulty, auto& path) { faulty.denyAccess(path); },
       "Permission denied"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    // Faults are cleared first, so the old contents are written without the previous case's fault.
    fs.clearFaults();
    fs.writeFileAtomic(file, oldContents);
    fault.inject(fs, folder.path());

    try {
      fs.writeFileAtomic(file, newContents);
      ADD_FAILURE() << "the write succeeded";
    } catch (const FsError& error) {
      EXPECT_NE(std::string(error.what()).find(fault.cause), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    // Faults are cleared again, so the fault under test does not also fail the check's readFile.
    fs.clearFaults();
    EXPECT_EQ(fs.readFile(file), oldContents);
    EXPECT_FALSE(hasTemporaryFiles(folder.path()));
  }
}

// A rename fault aimed at one path fails only the write to that path, and the failed write is not
// counted as a write.
TEST_F(FaultyFileSystemTest, FaultsCanTargetOneFile) {
  const auto other = folder / "page.json";
  fs.failRenames(file);
  EXPECT_THROW(fs.writeFileAtomic(file, newContents), FsError);
  fs.writeFileAtomic(other, newContents);
  EXPECT_EQ(fs.readFile(other), newContents);
  EXPECT_EQ(fs.writeCount(other), 1u);
  EXPECT_EQ(fs.writeCount(file), 0u);
}

TEST_F(FaultyFileSystemTest, CrashAtEveryStepLeavesOldOrNewAndNeverLosesAnAcknowledgedWrite) {
  fs.writeFileAtomic(file, oldContents);
  // stepsPerWrite is measured with a write of the same contents, so crashAt runs from 0 (before
  // any step) up to every step (nothing cut short).
  const std::size_t before = fs.stepsTaken();
  fs.writeFileAtomic(file, oldContents);
  const std::size_t stepsPerWrite = fs.stepsTaken() - before;
  ASSERT_GE(stepsPerWrite, 4u);

  // Each round starts from the old contents, so a survivor that equals newContents can only come
  // from this round's write.
  for (std::size_t crashAt = 0; crashAt <= stepsPerWrite; ++crashAt) {
    SCOPED_TRACE("crash after " + std::to_string(crashAt) + " steps");
    fs.writeFileAtomic(file, oldContents);
    fs.crashAfter(crashAt);
    bool acknowledged = false;
    try {
      fs.writeFileAtomic(file, newContents);
      acknowledged = true;
    } catch (const FsError&) {
    }
    fs.restartAfterCrash();

    const std::string survivor = fs.readFile(file);
    EXPECT_TRUE(survivor == oldContents || survivor == newContents) << survivor;
    EXPECT_FALSE(hasTemporaryFiles(folder.path()));
    // Only a crash after the last step lets the write return; any earlier crash makes it throw.
    EXPECT_EQ(acknowledged, crashAt == stepsPerWrite);
    if (acknowledged) {
      EXPECT_EQ(survivor, newContents);
    }
  }
}

// Crashing before the last step shows that the rename is visible while running but is dropped by
// restartAfterCrash, so the folder's fsync is what makes it last.
TEST_F(FaultyFileSystemTest, ARenameNotYetMadeDurableIsLostInACrash) {
  fs.writeFileAtomic(file, oldContents);
  const std::size_t before = fs.stepsTaken();
  fs.writeFileAtomic(file, oldContents);
  const std::size_t stepsPerWrite = fs.stepsTaken() - before;

  // The last step is the folder's fsync: the rename has happened, but only in memory.
  fs.crashAfter(stepsPerWrite - 1);
  EXPECT_THROW(fs.writeFileAtomic(file, newContents), FsError);
  EXPECT_EQ(vantelo::testing::readFile(file), newContents);  // before the power cut...
  fs.restartAfterCrash();
  EXPECT_EQ(vantelo::testing::readFile(file), oldContents);  // ...and after it
}

TEST_F(FaultyFileSystemTest, RemovalsAndRenamesSurviveCrashesOnceReported) {
  fs.writeFileAtomic(folder / "a.json", "A");
  fs.writeFileAtomic(folder / "b.json", "B");
  fs.rename(folder / "a.json", folder / "c.json");
  fs.remove(folder / "b.json");
  // crashAfter(0) fails the next write at once; the rename and the removal made before it must
  // still hold after the restart.
  fs.crashAfter(0);
  EXPECT_THROW(fs.writeFileAtomic(file, newContents), FsError);
  fs.restartAfterCrash();
  EXPECT_EQ(fs.readFile(folder / "c.json"), "A");
  EXPECT_FALSE(fs.exists(folder / "a.json"));
  EXPECT_FALSE(fs.exists(folder / "b.json"));
}

}  // namespace
