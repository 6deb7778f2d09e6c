// The real file system on a real folder: results, and errors that say what
// failed where.

#include "vantelo/fs/posix_file_system.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>

#include "support/mounted_system_calls.hpp"
#include "support/temp_folder.hpp"

namespace {

using vantelo::fs::FsError;
using vantelo::testing::TempFolder;

// Lists the names directly in `folder`, sorted so that tests can compare them with a literal list.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets a fresh temporary folder and a file system made by makePosixFileSystem with no
// arguments.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::shared_ptr<vantelo::fs::FileSystem> fs = vantelo::fs::makePosixFileSystem();
};

TEST_F(PosixFileSystemTest, AtomicWriteCreatesAndReplacesWithoutLeavingTemporaryFiles) {
  const auto file = folder / "vault.json";
  fs->writeFileAtomic(file, "first");
  const auto firstStamp = fs->stamp(file);
  // 15 bytes including the embedded NUL; the (pointer, length) constructor keeps the bytes after
  // it, so a writer that stopped at the NUL would fail the comparison.
  fs->writeFileAtomic(file, std::string("second\0with nul", 15));

  EXPECT_EQ(vantelo::testing::readFile(file), std::string("second\0with nul", 15));
  EXPECT_EQ(fs->readFile(file), std::string("second\0with nul", 15));
  // Only vault.json remains, so no temporary file from the swap was left.
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"vault.json"});
  // A replacement is a new file: the stamp tells a cache to re-read it.
  EXPECT_NE(fs->stamp(file), firstStamp);
}

TEST_F(PosixFileSystemTest, ErrorsNameOperationPathAndCause) {
  const auto missing = folder / "missing.json";
  // Runs a call that must throw FsError whose whole message is "<operation> failed for <path>:
  // <error text>".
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
  // A missing parent folder makes creation fail, and the message still names the target path.
  expectError([&] { fs->writeFileAtomic(folder / "no-such-folder" / "a.json", "x"); },
              "create failed for " + (folder / "no-such-folder" / "a.json").string() +
                  ": No such file or directory");
}

// Creating twice shows that existing folders are accepted; a path running through a regular file
// must throw.
TEST_F(PosixFileSystemTest, CreateDirectoriesMakesParentsAndAcceptsExistingOnes) {
  const auto nested = folder / "a" / "b" / "c";
  fs->createDirectories(nested);
  fs->createDirectories(nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested));

  fs->writeFileAtomic(folder / "file", "x");
  // "file" is a regular file, so no folder can be made beneath it.
  EXPECT_THROW(fs->createDirectories(folder / "file" / "sub"), FsError);
}

TEST_F(PosixFileSystemTest, ListDirectoryReportsTypesWithoutFollowingLinks) {
  fs->writeFileAtomic(folder / "page.json", "{}");
  fs->createDirectories(folder / ".vantelo");
  // A link to a folder is reported as a link and not as a folder, so its target is not followed.
  std::filesystem::create_directory_symlink(folder / ".vantelo", folder / "link");

  // Entries are sorted by name so that the indices are fixed; ".vantelo" comes first because '.'
  // sorts before letters.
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

// remove takes files and empty folders only; removeAll takes the whole tree.
TEST_F(PosixFileSystemTest, RemoveTakesFilesAndEmptyFoldersAndRemoveAllTakesTrees) {
  fs->createDirectories(folder / "vault" / ".vantelo");
  fs->writeFileAtomic(folder / "vault" / ".vantelo" / "vault.json", "{}");
  fs->writeFileAtomic(folder / "vault" / "p.json", "{}");
  // The link points at the temporary folder itself, so following it during removeAll would delete
  // everything.
  std::filesystem::create_symlink(folder.path(), folder / "vault" / "outside");

  // The vault folder is not empty, so remove refuses it.
  EXPECT_THROW(fs->remove(folder / "vault"), FsError);
  fs->remove(folder / "vault" / "p.json");
  EXPECT_FALSE(fs->exists(folder / "vault" / "p.json"));

  fs->removeAll(folder / "vault");
  EXPECT_FALSE(fs->exists(folder / "vault"));
  // The link was removed, not followed: the folder it pointed at is still here.
  EXPECT_TRUE(std::filesystem::exists(folder.path()));
  // removeAll on a path that is already gone throws instead of silently succeeding.
  EXPECT_THROW(fs->removeAll(folder / "vault"), FsError);
}

// rename replaces a target that already exists.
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
  // Carries this process's own pid, so the file counts as belonging to a writer that is still
  // running.
  const std::string liveWriter = ".vault.json.tmp-" + std::to_string(::getpid()) + "-1";
  // Each name is written as an ordinary file with exactly that name.
  for (const auto& name : {deadWriter, liveWriter, std::string("vault.json")}) {
    fs->writeFileAtomic(folder / name, "partial");
  }
  // Only the dead writer's file is removed, and the call returns 1 as the count.
  EXPECT_EQ(vantelo::fs::removeAbandonedTemporaryFiles(*fs, folder.path()), 1u);
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{liveWriter, "vault.json"}));
}

// temporaryFileTarget maps ".<name>.tmp-<pid>-<n>" back to <name> in the same folder;
// "/v/.a.tmp-b.json.tmp-1-1" shows the name is split at the last ".tmp-".
TEST(TemporaryFileNames, AreRecognisedWithTheirTarget) {
  using vantelo::fs::temporaryFileTarget;
  EXPECT_EQ(temporaryFileTarget("/v/.vault.json.tmp-12-3"), std::filesystem::path("/v/vault.json"));
  EXPECT_EQ(temporaryFileTarget("/v/.a.tmp-b.json.tmp-1-1"),
            std::filesystem::path("/v/a.tmp-b.json"));
  // These are rejected: a plain file, a dotted name without ".tmp-", no name before ".tmp-",
  // numbers that are not digits, no leading dot, and missing numbers.
  for (const char* other : {"/v/vault.json", "/v/.vault.json", "/v/.tmp-1-2", "/v/.x.tmp-abc",
                            "/v/x.tmp-1-2", "/v/.x.tmp-"}) {
    EXPECT_FALSE(temporaryFileTarget(other).has_value()) << other;
  }
}

// Keeps the permission bits together with setuid, setgid and sticky (07777), so any change to them
// shows.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// A file is refused only when no write bit is set at all: 0020 grants only the group write, and it
// is still replaced.
TEST_F(PosixFileSystemTest, RewriteKeepsTheFileModeAndRefusesReadOnlyFiles) {
  struct Case {
    mode_t mode;
    bool refused;
  };
  for (const auto& [mode, refused] : std::vector<Case>{{0600, false},
                                                       {0640, false},
                                                       {0644, false},
                                                       {0200, false},
                                                       {0020, false},
                                                       {0444, true},
                                                       {0400, true},
                                                       {0000, true}}) {
    SCOPED_TRACE(mode);
    const auto file = folder / "page.json";
    // Written with the test helper and then given the mode under test.
    vantelo::testing::writeFile(file, "before");
    ::chmod(file.c_str(), mode);

    if (refused) {
      try {
        fs->writeFileAtomic(file, "after");
        ADD_FAILURE() << "a read-only file was replaced";
      } catch (const FsError& error) {
        // A read-only refusal has its own message instead of an error text from the system.
        EXPECT_EQ(error.what(), "write failed for " + file.string() + ": the file is read-only");
      }
      EXPECT_EQ(vantelo::testing::readFile(file), "before");
      EXPECT_FALSE(fs->isWritable(file));
    } else {
      fs->writeFileAtomic(file, "after");
      EXPECT_EQ(vantelo::testing::readFile(file), "after");
      EXPECT_TRUE(fs->isWritable(file));
    }
    // The file keeps its original mode whether it was replaced or refused.
    EXPECT_EQ(modeOf(file), mode);
    // Only the file remains, so no temporary file is left in either case.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"page.json"});
    std::filesystem::remove(file);
  }
}

// Lengths up to 255 bytes, the Linux limit for a file name; the longer ones leave no room for a
// temporary name's extra dot and suffix, yet both creating and replacing must work.
TEST_F(PosixFileSystemTest, NamesUpToTheNameLimitCanBeWrittenAndRead) {
  // A name of two-byte characters near the limit too.
  std::string accented;
  // 127 two-byte characters plus "z" make 255 bytes.
  for (int i = 0; i < 127; ++i) accented += "\xC3\xA9";
  accented += "z";
  for (const std::string& valid :
       {std::string(200, 'a'), std::string(235, 'b'), std::string(236, 'c'), std::string(254, 'd'),
        std::string(255, 'e'), accented}) {
    SCOPED_TRACE(valid.size());
    const auto file = folder / valid;
    fs->writeFileAtomic(file, "first");
    fs->writeFileAtomic(file, "second");
    EXPECT_EQ(fs->readFile(file), "second");
    // Only the target remains, so no temporary file stayed behind.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{valid});
    std::filesystem::remove(file);
  }
  // One byte past the limit is no file name at all.
  EXPECT_THROW(fs->writeFileAtomic(folder / std::string(256, 'g'), "x"), FsError);
}

/** Runs `read`, and fails (instead of hanging) when it has not returned within five seconds. */
void expectRefusedInTime(const std::function<void()>& read, const std::string& cause,
                         const std::function<void()>& unblock) {
  // read runs on a thread of its own, so a blocked open or read cannot hang the test beyond the
  // wait below.
  auto done = std::async(std::launch::async, [&] {
    try {
      read();
      return std::string("no error");
    } catch (const FsError& error) {
      return std::string(error.what());
    }
  });
  // On timeout the test fails and `unblock` frees the stuck read, since get() would otherwise wait
  // forever.
  if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the read blocked";
    unblock();
  }
  const std::string message = done.get();
  // The message must contain `cause`; "no error" does not, so a read that succeeds also fails the
  // check.
  EXPECT_NE(message.find(cause), std::string::npos) << message;
}

// A FIFO, a Unix socket, a folder and the endless /dev/zero must each be refused promptly as not a
// regular file, whatever their names end in.
TEST_F(PosixFileSystemTest, ReadsRefuseEverythingButRegularFiles) {
  const auto pipe = folder / "pipe.json";
  // Without the FIFO the first case would test nothing, so the test stops here if it cannot be
  // made.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto socketPath = folder / "socket.json";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // snprintf cuts a path that is too long for sun_path instead of overflowing it.
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // A folder named like a page, so the name alone must not make it readable.
  std::filesystem::create_directory(folder / "folder.json");
  // Opening the FIFO for writing without blocking gives a blocked reader's open its partner, so
  // that open returns.
  const auto unblockPipe = [&] { ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)); };

  for (const auto& path :
       std::vector<std::filesystem::path>{pipe, socketPath, folder / "folder.json", "/dev/zero"}) {
    SCOPED_TRACE(path.string());
    expectRefusedInTime([&] { fs->readFile(path); }, "not a regular file", unblockPipe);
  }
  ::close(listener);

  // A link to a regular file reads that file.
  vantelo::testing::writeFile(folder / "real.json", "{}");
  std::filesystem::create_symlink(folder / "real.json", folder / "link.json");
  EXPECT_EQ(fs->readFile(folder / "link.json"), "{}");
}

// Sizes up to the limit are read whole, and one byte more is refused with a message that names the
// limit.
TEST_F(PosixFileSystemTest, ReadsRefuseFilesAboveTheirLimit) {
  constexpr std::size_t kLimit = 1000;
  struct Case {
    std::size_t size;
    bool refused;
  };
  for (const auto& [size, refused] :
       std::vector<Case>{{0, false}, {kLimit - 1, false}, {kLimit, false}, {kLimit + 1, true}}) {
    SCOPED_TRACE(size);
    const auto file = folder / "page.json";
    vantelo::testing::writeFile(file, std::string(size, ' '));
    if (refused) {
      try {
        fs->readFile(file, kLimit);
        ADD_FAILURE() << "no error";
      } catch (const FsError& error) {
        EXPECT_EQ(error.what(), "read failed for " + file.string() +
                                    ": larger than the limit of 1000 bytes for this file");
      }
    } else {
      EXPECT_EQ(fs->readFile(file, kLimit).size(), size);
    }
  }
  // The size is checked before reading: a huge sparse file costs nothing.
  const auto sparse = folder / "sparse.json";
  vantelo::testing::writeFile(sparse, "");
  // 2^40 bytes (1 TiB) of holes; reading them would take far longer than the five-second wait, so
  // finishing in time shows that the size was checked first.
  std::filesystem::resize_file(sparse, std::uintmax_t{1} << 40);
  auto refused =
      std::async(std::launch::async, [&] { EXPECT_THROW(fs->readFile(sparse, kLimit), FsError); });
  EXPECT_EQ(refused.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

// Each case builds a vault with its marker and a folder outside it, adds a link, then checks that
// removal either deletes the vault or throws, and that the outside file always survives.
TEST_F(PosixFileSystemTest, TreeRemovalFollowsNoLink) {
  const auto outside = folder / "outside";
  const auto setUp = [&] {
    std::filesystem::remove_all(folder / "vault");
    std::filesystem::create_directories(outside / "projects");
    vantelo::testing::writeFile(outside / "projects" / "big.txt", "keep me");
    std::filesystem::create_directories(folder / "vault" / ".vantelo" / "deep");
    vantelo::testing::writeFile(folder / "vault" / ".vantelo" / "vault.json", "{}");
  };
  // Judging by the cases below, removeOwnedEntries goes ahead only when this marker, relative to
  // the vault, is a regular file reached without links; otherwise it throws.
  const auto marker = std::filesystem::path(".vantelo") / "vault.json";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> remove;
    bool removed;
  };
  const std::vector<Case> cases{
      {"a link inside the tree is removed, not followed",
       [&] {
         // A link inside the tree points outside; only the link is removed.
         std::filesystem::create_directory_symlink(outside, folder / "vault/.vantelo/deep/l");
       },
       [&] { fs->removeOwnedEntries(folder / "vault", marker, {".vantelo"}); }, true},
      {"removeAll likewise",
       [&] {
         std::filesystem::create_directory_symlink(outside, folder / "vault/.vantelo/deep/l");
       },
       [&] { fs->removeAll(folder / "vault"); }, true},
      {"the folder itself a link",
       [&] {
         // The vault path becomes a link to the real folder, and removal is refused even though
         // the target holds a valid marker.
         std::filesystem::rename(folder / "vault", folder / "real");
         std::filesystem::create_directory_symlink(folder / "real", folder / "vault");
       },
       [&] { fs->removeOwnedEntries(folder / "vault", marker, {".vantelo"}); }, false},
      {"a parent a link",
       [&] { std::filesystem::create_directory_symlink(folder.path(), folder / "up"); },
       [&] { fs->removeOwnedEntries(folder / "up" / "vault", marker, {".vantelo"}); }, false},
      {"the marker a link",
       [&] {
         std::filesystem::remove(folder / "vault/.vantelo/vault.json");
         vantelo::testing::writeFile(outside / "vault.json", "{}");
         std::filesystem::create_symlink(outside / "vault.json",
                                         folder / "vault/.vantelo/vault.json");
       },
       [&] { fs->removeOwnedEntries(folder / "vault", marker, {".vantelo"}); }, false},
      {"the marker's folder a link",
       [&] {
         std::filesystem::remove_all(folder / "vault/.vantelo");
         std::filesystem::create_directories(outside / "meta");
         vantelo::testing::writeFile(outside / "meta" / "vault.json", "{}");
         std::filesystem::create_directory_symlink(outside / "meta", folder / "vault/.vantelo");
       },
       [&] { fs->removeOwnedEntries(folder / "vault", marker, {".vantelo"}); }, false},
      {"no marker", [&] { std::filesystem::remove(folder / "vault/.vantelo/vault.json"); },
       [&] { fs->removeOwnedEntries(folder / "vault", marker, {".vantelo"}); }, false},
  };
  for (const auto& [name, arrange, remove, removed] : cases) {
    SCOPED_TRACE(name);
    setUp();
    arrange();
    if (removed) {
      remove();
      // symlink_status makes a dangling link left at the vault path still count as existing.
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "vault")));
    } else {
      EXPECT_THROW(remove(), FsError);
    }
    // The file outside must survive every case, whether the vault was removed or removal was
    // refused.
    EXPECT_EQ(vantelo::testing::readFile(outside / "projects" / "big.txt"), "keep me");
    // Cleans up for the next case; each call accepts a path that does not exist.
    std::filesystem::remove_all(folder / "real");
    std::filesystem::remove(folder / "up");
    std::filesystem::remove_all(outside);
  }
}

// A disk mounted somewhere beneath is never entered: everything else goes,
// the mount point and the folders above it stay, and the call says so.
TEST_F(PosixFileSystemTest, TreeRemovalStaysOnItsFileSystem) {
  const auto vault = folder / "vault";
  const auto marker = std::filesystem::path(".vantelo") / "vault.json";
  struct Case {
    const char* name;
    std::filesystem::path mountPoint;
    std::function<bool(vantelo::fs::FileSystem&)> remove;  // whether the vault folder went
    bool throws;
    std::vector<std::string> left;  // beneath the vault folder afterwards
  };
  // Lets removal take only ".vantelo" and page.json inside the vault; the result says whether the
  // vault folder itself went.
  const auto owned = [&](vantelo::fs::FileSystem& files) {
    return files.removeOwnedEntries(vault, marker, {".vantelo", "page.json"});
  };
  const std::vector<Case> cases{
      {"removeAll, a mount deep inside",
       vault / ".vantelo" / "deep",
       [&](vantelo::fs::FileSystem& files) {
         files.removeAll(vault);
         return true;
       },
       true,
       {".vantelo", ".vantelo/deep", ".vantelo/deep/disk.txt"}},
      {"owned entries, a mount deep inside",
       vault / ".vantelo" / "deep",
       owned,
       true,
       {".vantelo", ".vantelo/deep", ".vantelo/deep/disk.txt"}},
      {"owned entries, the metadata folder itself a mount",
       vault / ".vantelo",
       owned,
       true,
       {".vantelo", ".vantelo/deep", ".vantelo/deep/disk.txt", ".vantelo/vault.json"}},
      {"owned entries, a mount that is not the vault's",
       vault / "disk",
       owned,
       false,
       {"disk", "disk/mine.txt"}},
      {"owned entries, no mount", {}, owned, false, {}},
  };
  for (const auto& [name, mountPoint, remove, throws, left] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(vault);
    std::filesystem::create_directories(vault / ".vantelo" / "deep");
    vantelo::testing::writeFile(vault / ".vantelo" / "vault.json", "{}");
    vantelo::testing::writeFile(vault / ".vantelo" / "deep" / "disk.txt", "on the disk");
    vantelo::testing::writeFile(vault / "page.json", "{}");
    // Only the case with a mount outside the owned names needs a disk folder of its own.
    if (mountPoint == vault / "disk") {
      std::filesystem::create_directories(vault / "disk");
      vantelo::testing::writeFile(vault / "disk" / "mine.txt", "on the disk");
    }
    // MountedSystemCalls makes `mountPoint` appear as another mounted file system; the no-mount
    // case passes an empty path.
    const auto files = vantelo::fs::makePosixFileSystem(
        std::make_shared<vantelo::fs::testing::MountedSystemCalls>(mountPoint));
    if (throws) {
      try {
        remove(*files);
        ADD_FAILURE() << "no error";
      } catch (const FsError& error) {
        EXPECT_NE(std::string(error.what()).find("another file system is mounted there"),
                  std::string::npos)
            << error.what();
      }
    } else {
      // Without a throw, the result is true only when nothing is left beneath the vault.
      EXPECT_EQ(remove(*files), left.empty());
    }
    std::vector<std::string> found;
    // Relative paths of everything left are sorted and compared with the case's list; a vault
    // removed entirely gives an empty list.
    if (std::filesystem::exists(vault)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(vault)) {
        found.push_back(entry.path().lexically_relative(vault).string());
      }
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, left);
  }
}

}  // namespace
