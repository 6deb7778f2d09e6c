#include "bridge/scope.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_folder.hpp"

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;
using testing::TempFolder;

class ScopeTest : public ::testing::Test {
 protected:
  ScopeTest() : scope_({root_.path()}) {
    stdfs::create_directories(root_ / "notes/.vantelo");
    stdfs::create_directories(outside_ / "secret");
    testing::writeFile(outside_ / "secret/key.txt", "top secret");
  }

  TempFolder root_;
  TempFolder outside_;
  Scope scope_;
};

TEST_F(ScopeTest, EveryEscapeAttemptIsRefused) {
  stdfs::create_symlink(outside_.path(), root_ / "link-out");
  stdfs::create_symlink(root_ / "loop-b", root_ / "loop-a");
  stdfs::create_symlink(root_ / "loop-a", root_ / "loop-b");
  stdfs::create_directory_symlink(outside_ / "secret", root_ / "notes/parent-link");
  stdfs::create_symlink(outside_ / "missing-target", root_ / "dangling");
  const std::string root = root_.path().native();

  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"dot-dot out of the root", root + "/../" + outside_.path().filename().native() + "/secret"},
      {"dot-dot past a missing folder", root + "/nothing/../../x"},
      {"symlink pointing out", root + "/link-out/secret/key.txt"},
      {"symlink to outside, new file below it", root + "/link-out/new.txt"},
      {"symlink loop", root + "/loop-a/file"},
      {"absolute path elsewhere", outside_.path().native() + "/secret/key.txt"},
      {"system file", "/etc/passwd"},
      {"NUL inside", root + std::string("/notes\0/../../etc/passwd", 24)},
      {"very long path", root + "/" + std::string(5000, 'a')},
      {"overlong component", root + "/" + std::string(300, 'b')},
      {"symlinked parent", root + "/notes/parent-link/key.txt"},
      {"dangling symlink in a parent position", root + "/dangling/sub/file"},
      {"relative path", "notes/file.txt"},
      {"empty path", ""},
      {"prefix that is not a folder boundary", root + "-sibling/file"},
  };
  for (const auto& attempt : cases) {
    EXPECT_THROW(scope_.check(attempt.path), ScopeError) << attempt.name;
  }
  EXPECT_EQ(testing::readFile(outside_ / "secret/key.txt"), "top secret");
}

TEST_F(ScopeTest, PathsInsideAreCanonical) {
  stdfs::create_symlink(root_ / "notes", root_ / "inner-link");
  const auto& root = root_.path();
  EXPECT_EQ(scope_.check(root.native()), root);
  EXPECT_EQ(scope_.check(root.native() + "/notes/.vantelo/vault.json"),
            root / "notes/.vantelo/vault.json");
  EXPECT_EQ(scope_.check(root.native() + "/notes/./sub/../page.json"), root / "notes/page.json");
  EXPECT_EQ(scope_.check(root.native() + "/inner-link/page.json"), root / "notes/page.json");
  EXPECT_EQ(scope_.check(root.native() + "/new/deeper/file.json"), root / "new/deeper/file.json");
  EXPECT_EQ(scope_.check(root.native() + "/notes/"), root / "notes");
}

TEST_F(ScopeTest, AllowedFoldersJoinForTheProcessAndRepeatsAreHarmless) {
  const auto file = (outside_ / "secret/key.txt").native();
  EXPECT_THROW(scope_.check(file), ScopeError);
  scope_.allow((outside_ / "secret").native());
  scope_.allow((outside_ / "secret").native());
  EXPECT_EQ(scope_.check(file), outside_ / "secret/key.txt");
  EXPECT_EQ(scope_.roots().size(), 2u);
  EXPECT_THROW(scope_.allow("relative/folder"), ScopeError);
}

TEST_F(ScopeTest, ScopeRootsAreKnownByTheirCanonicalPath) {
  EXPECT_TRUE(scope_.isRoot(root_.path()));
  EXPECT_FALSE(scope_.isRoot(root_ / "notes"));
}

}  // namespace
}  // namespace vantelo::bridge
