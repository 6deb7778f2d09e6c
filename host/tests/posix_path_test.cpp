/*
 * Checks the POSIX path helpers on plain strings. normalize folds ".", ".." and repeated slashes;
 * join and resolve build paths and normalise the result; basename, dirname, extname and isAbsolute
 * take paths apart.
 */
#include "bridge/posix_path.hpp"

#include <gtest/gtest.h>

namespace vantelo::bridge::posix_path {
namespace {

// ".." at the root is dropped ("/../x" gives "/x"), but it is kept when a relative path climbs
// past its start ("a/../../b" gives "../b"); empty input becomes ".".
TEST(PosixPath, NormalizeFoldsDotsAndSeparators) {
  const std::pair<std::string, std::string> cases[] = {
      {"/a/b/../c/./d", "/a/c/d"},
      {"/a//b/", "/a/b"},
      {"/../x", "/x"},
      {"a/../../b", "../b"},
      {"", "."},
      {"./", "."},
      {"/", "/"},
      {"a/./b/", "a/b"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(normalize(input), expected) << input;
}

TEST(PosixPath, JoinConcatenatesAndNormalises) {
  EXPECT_EQ(join({"/data/app", "vaults.json"}), "/data/app/vaults.json");
  EXPECT_EQ(join({"/data/app/", "/components", "x.json"}), "/data/app/components/x.json");
  // Joining happens before normalising, so ".." cancels "vault" and gives "/other"; empty parts
  // add nothing, and no parts at all give ".".
  EXPECT_EQ(join({"/vault", "..", "other"}), "/other");
  EXPECT_EQ(join({"", "a", ""}), "a");
  EXPECT_EQ(join({}), ".");
}

TEST(PosixPath, ResolveStartsFromTheLastAbsolutePart) {
  // The last absolute part resets the result, so "/a" and "b" are dropped; with no absolute part
  // the cwd is put in front, and with no parts the cwd alone comes back.
  EXPECT_EQ(resolve({"/a", "b", "/c", "d"}, "/cwd"), "/c/d");
  EXPECT_EQ(resolve({"x", "y"}, "/cwd"), "/cwd/x/y");
  EXPECT_EQ(resolve({}, "/cwd"), "/cwd");
}

TEST(PosixPath, NameParts) {
  EXPECT_EQ(basename("/a/b/page.json"), "page.json");
  EXPECT_EQ(basename("/a/b/"), "b");
  EXPECT_EQ(basename("/"), "");
  EXPECT_EQ(dirname("/a/b/page.json"), "/a/b");
  EXPECT_EQ(dirname("/a"), "/");
  EXPECT_EQ(dirname("page.json"), ".");
  EXPECT_EQ(extname("/a/page.json"), ".json");
  // A name that starts with a dot has no extension, and only the last dot counts in
  // "archive.tar.gz".
  EXPECT_EQ(extname("/a/.vantelo"), "");
  EXPECT_EQ(extname("archive.tar.gz"), ".gz");
  EXPECT_EQ(extname("noext"), "");
  EXPECT_TRUE(isAbsolute("/a"));
  EXPECT_FALSE(isAbsolute("a/b"));
}

}  // namespace
}  // namespace vantelo::bridge::posix_path
