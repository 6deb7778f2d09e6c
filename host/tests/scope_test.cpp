/*
 * Tests Scope, which turns a requested path into its canonical form inside the allowed root
 * folders or throws ScopeError. check resolves links and ".." fully. checkEntry resolves only the
 * containing folder, so a link itself can be named for removal or renaming. allow adds roots for
 * the rest of the process, and isProtected says whether removing an entry would take away a root,
 * a picked folder or a folder above one.
 */
#include "bridge/scope.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_folder.hpp"

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;
using testing::TempFolder;

// Members are built in declaration order, so root_ exists before scope_ reads its path, and root_
// is the only starting root. outside_ holds a secret file that every escape attempt must leave
// untouched.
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

// Every case must throw. They cover text escapes (".." out of the root, absolute paths elsewhere,
// a relative or empty path, a name prefix that is not a folder boundary), link escapes (a link
// out, a loop, a linked parent, a dangling link used as a folder) and malformed input (an embedded
// NUL, an overlong path or name).
TEST_F(ScopeTest, EveryEscapeAttemptIsRefused) {
  stdfs::create_symlink(outside_.path(), root_ / "link-out");
  stdfs::create_symlink(root_ / "loop-b", root_ / "loop-a");
  stdfs::create_symlink(root_ / "loop-a", root_ / "loop-b");
  stdfs::create_directory_symlink(outside_ / "secret", root_ / "notes/parent-link");
  // Its target does not exist, so the dangling row passes through a link that cannot be resolved.
  stdfs::create_symlink(outside_ / "missing-target", root_ / "dangling");
  const std::string root = root_.path().native();

  // The NUL row passes a length of 24, so the string keeps its embedded NUL and the text after it.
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
  // The secret still reads the same after every attempt.
  EXPECT_EQ(testing::readFile(outside_ / "secret/key.txt"), "top secret");
}

// check returns a canonical path: "." and ".." folded, an in-root link replaced by its target, a
// trailing slash dropped, and folders that do not exist yet accepted as written.
TEST_F(ScopeTest, PathsInsideAreCanonical) {
  stdfs::create_symlink(root_ / "notes", root_ / "inner-link");
  const auto& root = root_.path();
  EXPECT_EQ(scope_.check(root.native()), root);
  EXPECT_EQ(scope_.check(root.native() + "/notes/.vantelo/vault.json"),
            root / "notes/.vantelo/vault.json");
  EXPECT_EQ(scope_.check(root.native() + "/notes/./sub/../page.json"), root / "notes/page.json");
  // inner-link points at notes, so the result names notes, not the link.
  EXPECT_EQ(scope_.check(root.native() + "/inner-link/page.json"), root / "notes/page.json");
  // Neither "new" nor "deeper" exists, yet the path is accepted because it stays inside the root.
  EXPECT_EQ(scope_.check(root.native() + "/new/deeper/file.json"), root / "new/deeper/file.json");
  EXPECT_EQ(scope_.check(root.native() + "/notes/"), root / "notes");
}

// Allowing the same folder twice adds one root, so roots() goes from 1 to 2, and a relative folder
// is refused.
TEST_F(ScopeTest, AllowedFoldersJoinForTheProcessAndRepeatsAreHarmless) {
  const auto file = (outside_ / "secret/key.txt").native();
  EXPECT_THROW(scope_.check(file), ScopeError);
  scope_.allow((outside_ / "secret").native());
  scope_.allow((outside_ / "secret").native());
  EXPECT_EQ(scope_.check(file), outside_ / "secret/key.txt");
  EXPECT_EQ(scope_.roots().size(), 2u);
  EXPECT_THROW(scope_.allow("relative/folder"), ScopeError);
}

// Entries to remove or rename: `..` goes by the text first, the folder is
// resolved, and the last name is kept, so a link stays the link.
TEST_F(ScopeTest, EntriesKeepTheirLastNameAfterTheTextIsNormalised) {
  // Both links lead to notes: "shortcut" is named as an entry itself, while "folder-link" is
  // passed through to reach a name below it.
  stdfs::create_directory_symlink(root_ / "notes", root_ / "shortcut");
  stdfs::create_directory_symlink(root_ / "notes", root_ / "folder-link");
  stdfs::create_symlink(outside_ / "secret", root_ / "out-link");
  const auto& root = root_.path();
  const struct {
    const char* name;
    std::string path;
    stdfs::path entry;
  } cases[] = {
      {"a link", root.native() + "/shortcut", root / "shortcut"},
      {"'..' before a link", root.native() + "/notes/../shortcut", root / "shortcut"},
      {"'..' through the link itself", root.native() + "/shortcut/../shortcut", root / "shortcut"},
      {"trailing slash", root.native() + "/shortcut/", root / "shortcut"},
      {"a name below a linked folder", root.native() + "/folder-link/page.json",
       root / "notes/page.json"},
      {"a link pointing out is still the link", root.native() + "/out-link", root / "out-link"},
      {"the root itself", root.native(), root},
  };
  // When the last name is a link, the link's own path comes back. Only a link used as a folder is
  // resolved, as with folder-link. "shortcut/../shortcut" is folded as text first, so the link is
  // never followed.
  for (const auto& row : cases) {
    EXPECT_EQ(scope_.checkEntry(row.path), row.entry) << row.name;
  }
  // A link pointing out may be named itself, but a name below it leaves the scope; ".." above the
  // root and the outside folder are refused too.
  for (const auto& escape : {root.native() + "/out-link/key.txt", root.native() + "/..",
                             root.native() + "/notes/../../x", outside_.path().native()}) {
    EXPECT_THROW(scope_.checkEntry(escape), ScopeError) << escape;
  }
}

// A scope with two roots and one protected link. A root, a protected folder and every folder above
// either one, up to "/", are protected, and a protected link guards both itself and its target.
// Entries below a root, and a sibling that only shares a name prefix, are not.
TEST_F(ScopeTest, RootsProtectedFoldersAndEverythingAboveThemAreProtected) {
  stdfs::create_directories(outside_ / "home");
  stdfs::create_directory_symlink(outside_ / "home", outside_ / "home-link");
  const Scope scope({root_ / "notes", outside_ / "secret"}, {outside_ / "home-link"});
  const struct {
    stdfs::path entry;
    bool isProtected;
  } cases[] = {
      {root_ / "notes", true},
      {root_.path(), true},
      {root_.path().parent_path(), true},
      {"/", true},
      {outside_ / "secret", true},
      {outside_ / "home", true},
      {outside_ / "home-link", true},
      {root_ / "notes/.vantelo", false},
      {root_ / "notes-sibling", false},
      {outside_ / "home/inside", false},
      {outside_ / "secret/key.txt", false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(scope.isProtected(row.entry), row.isProtected) << row.entry;
  }
}

// A picked folder is guarded like the first roots; a file picked in a save
// dialog is not, so the folders holding it stay removable.
TEST_F(ScopeTest, PickedFoldersAreProtectedAndPickedFilesAreNot) {
  // Allowing the vault folder protects it and its parent. The allowed file does not exist, and
  // check still accepts its path afterwards.
  stdfs::create_directories(outside_ / "picked/vault");
  stdfs::create_directories(outside_ / "exports");
  scope_.allow((outside_ / "picked/vault").native());
  scope_.allow((outside_ / "exports/component.json").native());
  EXPECT_TRUE(scope_.isProtected(outside_ / "picked/vault"));
  EXPECT_TRUE(scope_.isProtected(outside_ / "picked"));
  EXPECT_FALSE(scope_.isProtected(outside_ / "exports"));
  EXPECT_FALSE(scope_.isProtected(outside_ / "exports/component.json"));
  EXPECT_EQ(scope_.check((outside_ / "exports/component.json").native()),
            outside_ / "exports/component.json");
}

// A folder picked through a link is guarded under both names: removing or
// replacing the link (or the folder holding it) would take the picked folder
// away just the same.
TEST_F(ScopeTest, AFolderPickedThroughALinkKeepsTheLinkProtected) {
  stdfs::create_directories(outside_ / "real/vault");
  stdfs::create_directories(outside_ / "links");
  // Only the link's path is allowed, yet the real folder and its parent become protected as well;
  // another name beside the link does not.
  stdfs::create_directory_symlink(outside_ / "real/vault", outside_ / "links/vault");
  scope_.allow((outside_ / "links/vault").native());
  for (const auto& entry :
       {outside_ / "links/vault", outside_ / "links", outside_ / "real/vault", outside_ / "real"}) {
    EXPECT_TRUE(scope_.isProtected(entry)) << entry;
  }
  EXPECT_FALSE(scope_.isProtected(outside_ / "links/other"));
}

}  // namespace
}  // namespace vantelo::bridge
