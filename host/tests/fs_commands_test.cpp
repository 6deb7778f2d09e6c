/*
 * Exercises the bridge's fs.* commands through BridgeFixture. It covers write, read, list, rename
 * and remove round trips, and the scope rules that leave links' targets, the home folder, scope
 * roots and outside paths untouched. It also covers read limits on pipes, folders and size,
 * base-directory paths, UTF-8 decoding, error messages, failing system calls and the ordering of
 * queued writes. Most cases build a fresh fixture so disk changes from one cannot affect another.
 * FailingCalls is handed to the POSIX file system so chosen calls fail with a given errno.
 */
#include "bridge/fs_commands.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/bridge_fixture.hpp"

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;
using testing::BridgeFixture;
using testing::readFile;
using testing::writeFile;

// Builds the single {"path": ...} argument most read, exists and list commands take.
boost::json::object at(const stdfs::path& path) { return {{"path", path.native()}}; }

TEST(FsCommands, WriteReadListRenameAndRemoveRoundTrip) {
  BridgeFixture bridge;
  const auto vault = bridge.home() / "Notes";
  // A recursive mkdir creates both Notes and Notes/.vantelo in one call.
  ASSERT_TRUE(
      bridge.invoke("fs.mkdir", {{"path", (vault / ".vantelo").native()}, {"recursive", true}}).ok);
  ASSERT_TRUE(bridge
                  .invoke("fs.writeTextFile",
                          {{"path", (vault / "a.json").native()}, {"contents", "{\n  \"x\": 1\n}"}})
                  .ok);
  EXPECT_EQ(readFile(vault / "a.json"), "{\n  \"x\": 1\n}");
  EXPECT_EQ(bridge.invoke("fs.readTextFile", at(vault / "a.json")).value, "{\n  \"x\": 1\n}");
  EXPECT_EQ(bridge.invoke("fs.exists", at(vault / "a.json")).value, true);
  EXPECT_EQ(bridge.invoke("fs.exists", at(vault / "b.json")).value, false);
  // Lines are split at "\n" without keeping it, so the 12-byte text gives the three strings "{", "
  // \"x\": 1" and "}".
  EXPECT_EQ(bridge.invoke("fs.readTextFileLines", at(vault / "a.json")).value,
            (boost::json::array{"{", "  \"x\": 1", "}"}));
  // fs.readFile answers with the bytes in Base64. The 12 bytes form four full groups of three, so
  // the text is 16 characters with no padding.
  EXPECT_EQ(bridge.invoke("fs.readFile", at(vault / "a.json")).value, "ewogICJ4IjogMQp9");

  auto entries = bridge.invoke("fs.readDir", at(vault)).value.as_array();
  // The order of readDir entries is not pinned down, so they are sorted by name before comparing.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.at("name").as_string() < b.at("name").as_string();
  });
  EXPECT_EQ(
      boost::json::value(entries),
      (boost::json::array{
          {{"name", ".vantelo"}, {"isDirectory", true}, {"isFile", false}, {"isSymlink", false}},
          {{"name", "a.json"}, {"isDirectory", false}, {"isFile", true}, {"isSymlink", false}}}));

  ASSERT_TRUE(bridge
                  .invoke("fs.rename", {{"from", (vault / "a.json").native()},
                                        {"to", (vault / "b.json").native()}})
                  .ok);
  EXPECT_TRUE(stdfs::exists(vault / "b.json"));
  // A non-recursive remove of a non-empty folder fails; the recursive one then removes it.
  EXPECT_FALSE(bridge.invoke("fs.remove", {{"path", vault.native()}, {"recursive", false}}).ok);
  EXPECT_TRUE(bridge.invoke("fs.remove", {{"path", vault.native()}, {"recursive", true}}).ok);
  EXPECT_FALSE(stdfs::exists(vault));
}

// However the path to a link is spelled (`..` before it, a trailing "/"),
// removing or renaming it acts on the link and never on the folder it points to.
TEST(FsCommands, RemovingOrRenamingASymlinkActsOnTheLinkNotItsTarget) {
  const struct {
    const char* name;
    std::string spelling;  // relative to the home folder; the link is "shortcut"
  } cases[] = {
      {"plain", "shortcut"},
      {"through an existing folder and '..'", "x/../shortcut"},
      {"through a missing folder and '..'", "missing/../shortcut"},
      {"through the link itself and '..'", "shortcut/../shortcut"},
      {"with a trailing slash", "shortcut/"},
      {"with a trailing dot", "shortcut/."},
  };
  for (const auto& row : cases) {
    for (const char* cmd : {"fs.remove", "fs.rename"}) {
      // A fresh fixture for each row and command is needed, because the previous case already
      // removed or moved the link.
      BridgeFixture bridge;
      const auto target = bridge.home() / "projects/big";
      stdfs::create_directories(target);
      stdfs::create_directories(bridge.home() / "x");
      writeFile(target / "note.txt", "keep me");
      stdfs::create_directory_symlink(target, bridge.home() / "shortcut");
      // The path is joined as a string, not with the path operator, so "..", "." and trailing
      // slashes reach the command exactly as spelled.
      const auto spelled = bridge.home().native() + "/" + row.spelling;
      const auto reply =
          std::string_view(cmd) == "fs.remove"
              ? bridge.invoke(cmd, {{"path", spelled}, {"recursive", true}})
              : bridge.invoke(cmd, {{"from", spelled}, {"to", (bridge.home() / "moved").native()}});
      EXPECT_TRUE(reply.ok) << cmd << " " << row.name << ": " << reply.error;
      // symlink_status looks at the link itself, so this checks that the link, not its target, is
      // gone.
      EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(bridge.home() / "shortcut")))
          << cmd << " " << row.name;
      EXPECT_EQ(readFile(target / "note.txt"), "keep me") << cmd << " " << row.name;
      EXPECT_TRUE(stdfs::is_directory(bridge.home() / "projects/big")) << cmd << " " << row.name;
      if (std::string_view(cmd) == "fs.rename") {
        // A rename moves the link itself, so "moved" must be a link.
        EXPECT_TRUE(stdfs::is_symlink(bridge.home() / "moved")) << row.name;
      }
    }
  }
}

// The home folder, every scope root and every folder above one can be
// neither removed nor replaced by a rename, whichever way the path is spelled.
TEST(FsCommands, HomeRootsAndFoldersAboveThemAreNeverRemovedOrReplaced) {
  // Remove deletes the path, RenameFrom moves it away, and RenameOnto moves an empty folder on top
  // of it, which would replace it.
  enum class Act { Remove, RenameFrom, RenameOnto };
  const struct {
    const char* name;
    Act act;
    std::string path;  // relative to the home folder
  } cases[] = {
      {"remove the home folder", Act::Remove, ""},
      {"remove the home folder with a trailing slash", Act::Remove, "./"},
      {"remove Documents, a root", Act::Remove, "Documents"},
      {"remove Documents through '..'", Act::Remove, "x/../Documents"},
      {"remove the application data, a root", Act::Remove, ".local/share/com.brask.vantelo"},
      {"remove .local/share, above a root", Act::Remove, ".local/share"},
      {"remove .local, above a root", Act::Remove, ".local"},
      {"rename Documents away", Act::RenameFrom, "Documents"},
      {"rename .local away", Act::RenameFrom, ".local"},
      {"rename the home folder away", Act::RenameFrom, ""},
      {"rename an empty folder onto Documents", Act::RenameOnto, "Documents"},
      {"rename an empty folder onto the application data", Act::RenameOnto,
       ".local/share/com.brask.vantelo"},
  };
  for (const auto& row : cases) {
    BridgeFixture bridge;
    stdfs::create_directories(bridge.documents());
    stdfs::create_directories(bridge.home() / "x");
    const auto empty = bridge.home() / "empty";
    stdfs::create_directories(empty);
    // An empty relative path gives the bare home path with no trailing slash.
    const auto path = bridge.home().native() + (row.path.empty() ? "" : "/" + row.path);
    const auto moved = (bridge.home() / "moved").native();
    const auto reply = row.act == Act::Remove
                           ? bridge.invoke("fs.remove", {{"path", path}, {"recursive", true}})
                       : row.act == Act::RenameFrom
                           ? bridge.invoke("fs.rename", {{"from", path}, {"to", moved}})
                           : bridge.invoke("fs.rename", {{"from", empty.native()}, {"to", path}});
    EXPECT_FALSE(reply.ok) << row.name;
    // Every such refusal must carry "Refusing" in its message, unlike an ordinary failure.
    EXPECT_NE(reply.error.find("Refusing"), std::string::npos) << row.name << ": " << reply.error;
    // Whatever the case, the documents, application data and empty folders survive and nothing
    // appears at "moved".
    EXPECT_TRUE(stdfs::is_directory(bridge.documents())) << row.name;
    EXPECT_TRUE(stdfs::is_directory(bridge.appData())) << row.name;
    EXPECT_TRUE(stdfs::is_directory(empty)) << row.name;
    EXPECT_FALSE(stdfs::exists(moved)) << row.name;
  }
}

// A named pipe blocks whoever opens it until a writer comes; a huge file
// stalls the interface. Each read carries its own time limit, so a read that
// blocks fails here instead of hanging the test run.
TEST(FsCommands, ReadsTakeOnlyRegularFilesWithinTheSizeLimit) {
  using namespace std::chrono_literals;
  BridgeFixture bridge;
  const auto pipe = bridge.home() / "pipe";
  // mkfifo with mode 0600 creates the named pipe; a plain open for reading would block on it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  stdfs::create_directories(bridge.home() / "folder");
  const auto sized = [&](const char* name, std::uintmax_t size) {
    const auto file = bridge.home() / name;
    writeFile(file, "");
    stdfs::resize_file(file, size);  // sparse: no disk space taken
    return file;
  };
  // The size rows sit on the boundary: exactly kMaxReadBytes is accepted, and one byte more is
  // refused.
  const struct {
    const char* name;
    stdfs::path path;
    bool ok;
  } cases[] = {
      {"named pipe", pipe, false},
      {"folder", bridge.home() / "folder", false},
      {"empty file", sized("empty", 0), true},
      {"file of exactly the limit", sized("at-limit", kMaxReadBytes), true},
      {"file one byte over the limit", sized("over-limit", kMaxReadBytes + 1), false},
  };
  for (const auto& row : cases) {
    for (const char* cmd : {"fs.readFile", "fs.readTextFile", "fs.readTextFileLines"}) {
      // invokeWithin yields an empty optional when no reply arrives within 10 s.
      const auto reply = bridge.invokeWithin(10s, cmd, at(row.path));
      if (!reply) {
        // Let the stuck reader finish before the fixture ends.
        ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        FAIL() << cmd << " " << row.name << " did not answer within 10 s";
      }
      EXPECT_EQ(reply->ok, row.ok) << cmd << " " << row.name << ": " << reply->error;
    }
  }
  // The refusals name their cause: "not a regular file" for the pipe and "limit" for the oversized
  // file.
  const auto fromPipe = bridge.invoke("fs.readTextFile", at(pipe));
  EXPECT_NE(fromPipe.error.find("not a regular file"), std::string::npos) << fromPipe.error;
  const auto tooLarge = bridge.invoke("fs.readFile", at(bridge.home() / "over-limit"));
  EXPECT_NE(tooLarge.error.find("limit"), std::string::npos) << tooLarge.error;

  const auto write =
      bridge.invokeWithin(10s, "fs.writeTextFile", {{"path", pipe.native()}, {"contents", "x"}});
  ASSERT_TRUE(write.has_value());
  EXPECT_FALSE(write->ok);
  EXPECT_TRUE(stdfs::is_fifo(pipe)) << "the pipe was replaced by a file";
}

TEST(FsCommands, AppDataBaseDirectoryTakesRelativePaths) {
  BridgeFixture bridge;
  // With baseDir "appData" a relative path resolves under the application data folder.
  const boost::json::object write{
      {"path", "ui-state.json"}, {"contents", "{}"}, {"baseDir", "appData"}};
  ASSERT_TRUE(bridge.invoke("fs.writeTextFile", write).ok);
  EXPECT_EQ(readFile(bridge.appData() / "ui-state.json"), "{}");
  EXPECT_EQ(bridge.invoke("fs.exists", {{"path", "ui-state.json"}, {"baseDir", "appData"}}).value,
            true);
  // Climbing out of appData with ".." is refused rather than resolved.
  EXPECT_FALSE(
      bridge.invoke("fs.readTextFile", {{"path", "../../../../x"}, {"baseDir", "appData"}}).ok);
}

TEST(FsCommands, ReadTextDecodesUtf8) {
  BridgeFixture bridge;
  // The leading byte-order mark is dropped, and the invalid byte 0xFF becomes the replacement
  // character U+FFFD, encoded as EF BF BD.
  writeFile(bridge.home() / "t.txt", "\xEF\xBB\xBFok\xFF");
  EXPECT_EQ(bridge.invoke("fs.readTextFile", at(bridge.home() / "t.txt")).value, "ok\xEF\xBF\xBD");
}

TEST(FsCommands, RefusedOperationsLeaveTheDiskUnchanged) {
  BridgeFixture bridge;
  writeFile(bridge.outside() / "keep.txt", "original");
  // "escape" is a link inside home pointing to the outside folder, so paths through it look in
  // scope when read as spelled.
  stdfs::create_symlink(bridge.outside(), bridge.home() / "escape");
  const auto outsideFile = (bridge.outside() / "keep.txt").native();
  const auto viaLink = (bridge.home() / "escape/keep.txt").native();
  const auto inside = (bridge.home() / "mine.txt").native();
  writeFile(inside, "mine");

  // Each attempt either names an outside path directly or reaches one through the link. The last
  // one targets the home folder itself.
  const std::pair<const char*, boost::json::object> attempts[] = {
      {"fs.readTextFile", {{"path", outsideFile}}},
      {"fs.readTextFile", {{"path", viaLink}}},
      {"fs.writeTextFile", {{"path", viaLink}, {"contents", "overwritten"}}},
      {"fs.writeTextFile", {{"path", (bridge.outside() / "new.txt").native()}, {"contents", "x"}}},
      {"fs.mkdir", {{"path", (bridge.home() / "escape/dir").native()}, {"recursive", true}}},
      {"fs.remove", {{"path", viaLink}, {"recursive", false}}},
      {"fs.remove", {{"path", bridge.outside().native()}, {"recursive", true}}},
      {"fs.rename", {{"from", inside}, {"to", viaLink}}},
      {"fs.rename", {{"from", viaLink}, {"to", inside + ".2"}}},
      {"fs.readDir", {{"path", bridge.outside().native()}}},
      {"fs.exists", {{"path", outsideFile}}},
      {"fs.remove", {{"path", bridge.home().native()}, {"recursive", true}}},
  };
  for (const auto& [cmd, args] : attempts) {
    const auto reply = bridge.invoke(cmd, args);
    EXPECT_FALSE(reply.ok) << cmd << " " << boost::json::serialize(args);
    EXPECT_FALSE(reply.error.empty());
  }
  // After every refusal, the outside file, the absent outside entries, the inside file and the
  // home folder are as they were.
  EXPECT_EQ(readFile(bridge.outside() / "keep.txt"), "original");
  EXPECT_FALSE(stdfs::exists(bridge.outside() / "new.txt"));
  EXPECT_FALSE(stdfs::exists(bridge.outside() / "dir"));
  EXPECT_EQ(readFile(inside), "mine");
  EXPECT_TRUE(stdfs::exists(bridge.home()));
}

TEST(FsCommands, FailuresAreErrorsThatNameTheCause) {
  BridgeFixture bridge;
  // Several folders in the parent chain are missing; the write must fail without creating any of
  // them.
  const auto missingParent = bridge.home() / "no/such/folder/file.txt";
  auto reply =
      bridge.invoke("fs.writeTextFile", {{"path", missingParent.native()}, {"contents", "x"}});
  EXPECT_FALSE(reply.ok);
  EXPECT_FALSE(stdfs::exists(bridge.home() / "no"));

  reply = bridge.invoke("fs.readTextFile", at(bridge.home() / "missing.txt"));
  EXPECT_FALSE(reply.ok);

  reply =
      bridge.invoke("fs.mkdir", {{"path", (bridge.home() / "a/b").native()}, {"recursive", false}});
  EXPECT_FALSE(reply.ok);
  // A non-recursive mkdir under a missing folder fails with a message mentioning the parent.
  EXPECT_NE(reply.error.find("parent"), std::string::npos);

  reply = bridge.invoke("fs.writeTextFile", {{"path", (bridge.home() / "x").native()}});
  // A missing argument is reported by name, with the expected kind.
  EXPECT_EQ(reply.error, "Invalid argument 'contents' for fs.writeTextFile: expected text");
}

// Fails chosen system calls the way a full disk or a locked file would.
class FailingCalls : public fs::SystemCalls {
 public:
  // The errno each call should fail with; zero lets the call through to the real system call.
  int failWriteWith = 0;
  int failOpenWith = 0;

  ssize_t write(int fd, const void* data, std::size_t size) override {
    if (failWriteWith != 0) {
      errno = failWriteWith;
      return -1;
    }
    return fs::SystemCalls::write(fd, data, size);
  }
  int open(const char* path, int flags, mode_t mode) override {
    if (failOpenWith != 0) {
      errno = failOpenWith;
      return -1;
    }
    return fs::SystemCalls::open(path, flags, mode);
  }
};

TEST(FsCommands, DiskFullAndPermissionDeniedKeepThePreviousFile) {
  // The shared pointer lets the test switch failures on and off after the file system holds the
  // same object.
  auto calls = std::make_shared<FailingCalls>();
  BridgeFixture bridge(fs::makePosixFileSystem(calls));
  const auto file = bridge.home() / "settings.json";
  writeFile(file, "previous");

  calls->failWriteWith = ENOSPC;
  auto reply = bridge.invoke("fs.writeTextFile", {{"path", file.native()}, {"contents", "new"}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(readFile(file), "previous");
  // The home folder holds only settings.json and the fixture's .local, so a count of 2 shows the
  // failed write left no temporary file.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(bridge.home()), stdfs::directory_iterator()), 2)
      << "only settings.json and .local remain: no temporary file is left behind";

  calls->failWriteWith = 0;
  // With opens failing, both the read and the write fail, and the file keeps its previous content.
  calls->failOpenWith = EACCES;
  reply = bridge.invoke("fs.readTextFile", at(file));
  EXPECT_FALSE(reply.ok);
  reply = bridge.invoke("fs.writeTextFile", {{"path", file.native()}, {"contents", "new"}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(readFile(file), "previous");
}

TEST(FsCommands, WritesToOneFileApplyInCallOrder) {
  BridgeFixture bridge;
  const auto file = (bridge.home() / "order.txt").native();
  std::vector<std::future<Reply>> replies;
  // All 100 writes are queued without waiting. Each reply fulfils its own promise, so they are
  // collected afterwards.
  for (int i = 0; i < 100; ++i) {
    auto promise = std::make_shared<std::promise<Reply>>();
    replies.push_back(promise->get_future());
    bridge.dispatcher().dispatch("main", "fs.writeTextFile",
                                 {{"path", file}, {"contents", std::to_string(i)}},
                                 [promise](Reply reply) { promise->set_value(std::move(reply)); });
  }
  for (auto& reply : replies) EXPECT_TRUE(reply.get().ok);
  // The final content "99" shows the last write queued was applied last.
  EXPECT_EQ(readFile(file), "99");
}

}  // namespace
}  // namespace vantelo::bridge
