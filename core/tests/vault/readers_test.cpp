// The readers tools and the fuzzer use: a file is usable only with the shape
// every operation relies on, and the problem is named otherwise.

#include "vantelo/core/readers.hpp"

#include <gtest/gtest.h>

namespace vantelo::core {
namespace {

// Feeds the manifest, registry and page file readers good and bad texts. Each case checks the
// named problem, and that a document comes back exactly when there is none. Extra keys and absent
// optional lists are accepted; only a missing or wrongly typed part the operations rely on is
// refused.
TEST(ReadersTest, AcceptOnlyTheShapeTheOperationsNeed) {
  using Reader = ReadResult (*)(std::string_view);
  struct Case {
    Reader read;
    const char* text;
    // An empty problem means the reader returned a document.
    const char* problem;  // empty: usable
  };
  const std::vector<Case> cases = {
      {readManifest, R"({"version":"1.0.0","vault":{},"pages":[]})", ""},
      {readManifest, R"({"vault":{},"pages":[],"folders":[],"trash":[],"linkIndex":{},"x":1})", ""},
      {readManifest, R"({"vault":{},"pages":{}})", "manifest has a \"pages\" that is not a list"},
      {readManifest, R"({"pages":[]})", "manifest has no \"vault\""},
      {readManifest, R"({"vault":{},"pages":[],"linkIndex":[]})",
       "manifest has a \"linkIndex\" that is not a record"},
      {readManifest, "[]", "manifest is not a JSON object"},
      {readRegistry, R"({"version":"1.0.0","vaults":[]})", ""},
      {readRegistry, R"({"version":"1.0.0"})", "registry has no \"vaults\""},
      {readPageFile, R"({"version":"1.0.0","page":{"id":"p"}})", ""},
      {readPageFile, R"({"page":"p"})", "page file has a \"page\" that is not a record"},
  };
  for (const auto& [read, text, problem] : cases) {
    SCOPED_TRACE(text);
    const auto result = read(text);
    EXPECT_EQ(result.problem, problem);
    // The two fields agree: a document is present exactly when the problem is empty.
    EXPECT_EQ(result.document.has_value(), std::string_view(problem).empty());
  }
  // Text that does not parse gets no document, and a problem from the parser naming invalid JSON.
  const auto broken = readManifest("{\"pages\": [");
  EXPECT_FALSE(broken.document);
  EXPECT_NE(broken.problem.find("Invalid JSON"), std::string::npos);
}

}  // namespace
}  // namespace vantelo::core
