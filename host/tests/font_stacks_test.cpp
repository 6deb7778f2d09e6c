/*
 * Tests narrowedFontStacks and webViewDrawsFamily. narrowedFontStacks turns a JSON record mapping
 * stack names to family lists into one :root rule of --vantelo-font-<name> variables. It keeps
 * only families a check reports as drawn, plus generic keywords, and quotes or escapes the rest.
 * webViewDrawsFamily is that check against fontconfig. FakeFonts stands in for it and records
 * every family it is asked about. The fixture installs a custom fontconfig configuration once for
 * the suite and finishes fontconfig afterwards.
 */
#include "platform/fonts/font_stacks.hpp"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace vantelo::platform {
namespace {

// A check that draws only the families it names, and counts every question.
struct FakeFonts {
  // std::less<> allows lookups by string_view without building a string; asked is mutable because
  // the call operator is const.
  std::set<std::string, std::less<>> installed;
  mutable std::set<std::string, std::less<>> asked;
  bool operator()(std::string_view family) const {
    asked.emplace(family);
    return installed.contains(family);
  }
};

TEST(NarrowedFontStacks, KeepsDrawnAndGenericFamiliesInTheirOrder) {
  // installed holds the two drawn families and asked starts empty. std::cref keeps the calls on
  // this object, so asked can be read afterwards.
  const FakeFonts fonts{{"Cantarell", "Liberation Mono"}, {}};
  const std::string sheet = narrowedFontStacks(
      R"({"sans": ["-apple-system", "Segoe UI", "Cantarell", "sans-serif"],
          "mono": ["Menlo", "Liberation Mono", "monospace"]})",
      std::cref(fonts));
  // Tracing sans: "-apple-system" and "Segoe UI" are not drawn and drop out, Cantarell stays, and
  // "sans-serif" stays as a keyword. A name with a space is quoted.
  EXPECT_EQ(sheet,
            ":root{--vantelo-font-sans: Cantarell, sans-serif;"
            "--vantelo-font-mono: \"Liberation Mono\", monospace;}");
  // Generic families are CSS keywords, never fontconfig questions.
  EXPECT_FALSE(fonts.asked.contains("sans-serif"));
  // A non-generic family is always asked about, even when it is dropped.
  EXPECT_TRUE(fonts.asked.contains("Segoe UI"));
}

TEST(NarrowedFontStacks, QuotesNamesSoNoneCanEndTheRule) {
  const struct {
    const char* family;
    const char* css;
  } cases[] = {
      {"-apple-system", "-apple-system"},
      {"Segoe UI", "\"Segoe UI\""},
      {"a;}body{color:red", "\"a;}body{color:red\""},
      {"Quote\"Back\\slash", "\"Quote\\\"Back\\\\slash\""},
      {"Line\nBreak", "\"Line\\a Break\""},
      {"9Digits", "\"9Digits\""},
      {"思源黑体", "\"思源黑体\""},
  };
  // Each row is a one-family sans record and every family counts as drawn, so only quoting varies.
  // "-apple-system" stays bare. Spaces, punctuation, non-ASCII and a leading digit force quotes.
  // Quote and backslash get a backslash, and a newline becomes the CSS escape "\a " with its
  // trailing space.
  for (const auto& row : cases) {
    const std::string json =
        R"({"sans": [)" + boost::json::serialize(boost::json::value(row.family)) + "]}";
    EXPECT_EQ(narrowedFontStacks(json, [](std::string_view) { return true; }),
              std::string(":root{--vantelo-font-sans: ") + row.css + ";}")
        << row.family;
  }
}

TEST(NarrowedFontStacks, LeavesTheFullStacksWhenTheRecordIsUnusable) {
  const auto all = [](std::string_view) { return true; };
  const auto none = [](std::string_view) { return false; };
  const struct {
    const char* json;
    bool drawn;
    const char* sheet;
  } cases[] = {
      {"", true, ""},
      {"not json", true, ""},
      {R"(["Cantarell"])", true, ""},
      {"{}", true, ""},
      {R"({"sans": "Cantarell"})", true, ""},
      {R"({"sans": [1, null, "", "Cantarell"]})", true, ":root{--vantelo-font-sans: Cantarell;}"},
      {R"({"sans": ["Missing"]})", false, ""},
      {R"({"Sans": ["Cantarell"], "x;y": ["Cantarell"], "": ["Cantarell"]})", true, ""},
      {R"({"sans": ["Missing", "sans-serif"]})", false, ":root{--vantelo-font-sans: sans-serif;}"},
  };
  // An empty result means no rule, so the full stacks stay in force. Non-string and empty entries
  // are skipped. Keys like "Sans", "x;y" or "" give no variable, and a list left empty gives no
  // variable either.
  for (const auto& row : cases) {
    EXPECT_EQ(narrowedFontStacks(row.json, row.drawn ? FamilyCheck(all) : FamilyCheck(none)),
              row.sheet)
        << row.json;
  }
}

// The real stacks file is read. With nothing drawn, only the generic tail of each list survives,
// which shows both lists end with a keyword.
TEST(NarrowedFontStacks, ReadsTheInterfacesOwnStacks) {
  std::ifstream file(VANTELO_FONT_STACKS_JSON);
  ASSERT_TRUE(file) << VANTELO_FONT_STACKS_JSON;
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(narrowedFontStacks(text.str(), [](std::string_view) { return false; }),
            ":root{--vantelo-font-sans: sans-serif;--vantelo-font-mono: monospace;}");
}

// fontconfig with the system's configuration plus two aliases of a font the
// install script provides: one metric-compatible ("same"), one a plain
// preference (weak), which WebKitGTK passes over.
class WebViewDrawsFamily : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FcConfig* config = FcConfigCreate();
    // A null file name loads the system's default configuration; the last argument makes a load
    // failure count as an error.
    ASSERT_TRUE(FcConfigParseAndLoad(config, nullptr, FcTrue));
    const char* aliases = R"(<?xml version="1.0"?>
      <fontconfig>
        <alias binding="same"><family>Vantelo Same Alias</family>
          <prefer><family>Noto Sans CJK SC</family></prefer></alias>
        <alias><family>Vantelo Weak Alias</family>
          <prefer><family>Noto Sans CJK SC</family></prefer></alias>
      </fontconfig>)";
    ASSERT_TRUE(
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(aliases), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(config));
    ASSERT_TRUE(FcConfigSetCurrent(config));
    // FcConfigSetCurrent took its own reference, so dropping this one leaves the configuration
    // live.
    FcConfigDestroy(config);  // the current configuration keeps its own reference
  }
  // fontconfig keeps its configuration and caches until it is finished.
  static void TearDownTestSuite() { FcFini(); }
};

TEST_F(WebViewDrawsFamily, AsWebKitGtkMatchesFamilies) {
  const struct {
    const char* family;
    bool drawn;
  } cases[] = {
      {"Noto Sans CJK SC", true},
      {"noto sans cjk sc", true},
      {"Vantelo Same Alias", true},
      {"Vantelo Weak Alias", false},
      {"Vantelo Missing Family", false},
      {"-apple-system", false},
      {"", false},
  };
  // Matching ignores case. The "same"-bound alias counts as drawn, the weak alias does not, and
  // missing, vendor-prefixed and empty names are never drawn.
  for (const auto& row : cases) EXPECT_EQ(webViewDrawsFamily(row.family), row.drawn) << row.family;
}

}  // namespace
}  // namespace vantelo::platform
