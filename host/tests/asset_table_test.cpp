/*
 * Tests AssetTable first against a small table of brotli-compressed fixtures, then against the
 * table the build embedded. Each fixture entry records its uncompressed size, and a wrong size
 * must make serve throw. Unknown paths are answered with /index.html, and the embedded-table tests
 * rely on that: an answer whose path differs from the one asked for means the asset was not
 * embedded. The embedded tests skip when the build embeds no interface.
 */
#include "assets/asset_table.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace vantelo::assets {
namespace {

// The buffer gets the encoder's worst-case bound plus 16 bytes; size goes in as the capacity and
// comes back as the compressed length, to which the vector is cut.
std::vector<std::uint8_t> compress(const std::string& data) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(data.size()) + 16);
  std::size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                        reinterpret_cast<const std::uint8_t*>(data.data()), &size, out.data());
  out.resize(size);
  return out;
}

struct Fixture {
  std::string index = "<!doctype html><div id=\"root\"></div>";
  std::string script = "console.log('hi')";
  std::vector<std::uint8_t> indexBytes = compress(index);
  std::vector<std::uint8_t> scriptBytes = compress(script);
  // Each entry pairs a path with its compressed bytes and uncompressed length; the byte vectors
  // are declared above the table, so they are built before it.
  std::vector<EmbeddedAsset> table{{"/assets/app.js", scriptBytes, script.size()},
                                   {"/index.html", indexBytes, index.size()}};
};

TEST(AssetTable, ServesDecompressedAssetsWithTheirContentType) {
  Fixture f;
  AssetTable assets(f.table);
  const auto script = assets.serve("/assets/app.js");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->body, f.script);
  EXPECT_EQ(script->contentType, "text/javascript; charset=utf-8");
  // "/" is answered with /index.html, and the answer's path shows which file was served.
  const auto root = assets.serve("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->path, "/index.html");
  EXPECT_EQ(root->contentType, "text/html; charset=utf-8");
}

TEST(AssetTable, UnknownPathsAreAnsweredWithIndexHtml) {
  Fixture f;
  AssetTable assets(f.table);
  // Covers a route, a missing asset, a near miss ("/index.htm") and the empty path.
  for (const char* path : {"/vault/settings", "/assets/missing.js", "/index.htm", ""}) {
    const auto served = assets.serve(path);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->path, "/index.html") << path;
    EXPECT_EQ(served->body, f.index) << path;
  }
  // With no entries there is no index to fall back to, so serve answers nothing.
  EXPECT_FALSE(AssetTable({}).serve("/index.html"));
}

TEST(AssetTable, DamagedDataIsAnErrorNotGarbage) {
  Fixture f;
  // Claiming one byte more than the script decompresses to must throw instead of serving a short
  // or padded body.
  f.table[0].size += 1;
  EXPECT_THROW(AssetTable(f.table).serve("/assets/app.js"), std::runtime_error);
}

TEST(AssetTable, ContentTypesByExtension) {
  // Extensions match regardless of case (".CSS"), and a dot in a folder name ("/dir.v2/file") is
  // not taken as an extension.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/a/style.CSS", "text/css; charset=utf-8"},
      {"/logo.png", "image/png"},
      {"/favicon.svg", "image/svg+xml"},
      {"/q.wasm", "application/wasm"},
      {"/font.woff2", "font/woff2"},
      {"/data.json", "application/json; charset=utf-8"},
      {"/noext", "application/octet-stream"},
      {"/dir.v2/file", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(contentTypeFor(path), type) << path;
}

// The table the build embedded: index.html must name a script and a style
// sheet that are in the table too, and carry the rounded root element.
TEST(EmbeddedAssets, IndexReferencesOnlyEmbeddedAssets) {
  AssetTable assets(embeddedAssets());
  if (assets.size() == 0) GTEST_SKIP() << "this build embeds no interface";
  const auto index = assets.serve("/index.html");
  ASSERT_TRUE(index);
  EXPECT_NE(index->body.find("id=\"root\" class=\"rounded-4xl\""), std::string::npos);
  // Captures paths under /assets in src or href, with or without a leading ".":
  // href="./assets/a.css" yields "/assets/a.css".
  const std::regex reference(R"((src|href)="\.?(/assets/[^"]+)\")");
  int found = 0;
  for (auto it = std::sregex_iterator(index->body.begin(), index->body.end(), reference);
       it != std::sregex_iterator(); ++it) {
    const auto path = (*it)[2].str();
    const auto asset = assets.serve(path);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->path, path) << "not embedded: " << path;
    ++found;
  }
  // Exactly two references: the script and the style sheet.
  EXPECT_EQ(found, 2) << "one script and one style sheet";
}

// The parts of the interface that load later are scripts of their own; every
// one the first script can reach must be embedded and served as a script
// (WebKit refuses a module script of any other type, and an unknown path
// would answer index.html).
TEST(EmbeddedAssets, ScriptsLoadedLaterAreEmbeddedAsScripts) {
  AssetTable assets(embeddedAssets());
  if (assets.size() == 0) GTEST_SKIP() << "this build embeds no interface";
  // Scripts name each other as "./name.js" (imports) or "assets/name.js"
  // (what to fetch ahead); all of them live in /assets.
  const std::regex scriptName(R"((?:\./|assets/)([A-Za-z0-9_-][A-Za-z0-9_.-]*\.js)\b)");
  // The entry script is the first src ending in .js under /assets.
  const std::regex entry(R"(src="(/assets/[^"]+\.js)\")");
  const auto index = assets.serve("/index.html");
  ASSERT_TRUE(index);
  std::smatch first;
  ASSERT_TRUE(std::regex_search(index->body, first, entry));
  // A depth-first walk from the entry script; seen holds each path once, so scripts that name each
  // other still end the loop.
  std::vector<std::string> pending{first[1].str()};
  std::set<std::string> seen(pending.begin(), pending.end());
  while (!pending.empty()) {
    const auto path = pending.back();
    pending.pop_back();
    const auto script = assets.serve(path);
    ASSERT_TRUE(script);
    ASSERT_EQ(script->path, path) << "not embedded: " << path;
    EXPECT_EQ(script->contentType, "text/javascript; charset=utf-8") << path;
    for (auto it = std::sregex_iterator(script->body.begin(), script->body.end(), scriptName);
         it != std::sregex_iterator(); ++it) {
      // "./chunk-a.js" and "assets/chunk-a.js" both become "/assets/chunk-a.js".
      const auto named = "/assets/" + (*it)[1].str();
      if (seen.insert(named).second) pending.push_back(named);
    }
  }
  // The walk must find more than the entry script.
  EXPECT_GT(seen.size(), 1U) << "the first script names the scripts loaded later";
}

}  // namespace
}  // namespace vantelo::assets
