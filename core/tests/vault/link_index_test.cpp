// Links and backlinks: extraction against the table the interface's own
// extraction is tested with, and the index kept in step with page saves.

#include <random>
#include <regex>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Each test starts from a fresh vault made in SetUp. The helpers build page content, save it
// through the engine, and read the link index back from the manifest as written.
class LinkIndexTest : public EngineTest {
 protected:
  void SetUp() override { createVault(); }

  // Builds a link block aimed at target with a fixed createdAt, so expected backlinks can match
  // the time exactly. The text becomes the block's content and so the source of the preview.
  json::object linkTo(const json::value& target, std::string_view nodeId,
                      std::string_view text = "") {
    return {{"element", "link"},
            {"id", nodeId},
            {"data", {{"targetPageId", target}, {"content", text}}},
            {"meta", {{"createdAt", "2024-01-01T00:00:00.000Z"}}}};
  }
  // Wraps the blocks in a root div, the page shape savePage is given in every test here.
  json::object page(json::array blocks) {
    return {{"element", "div"}, {"id", "root"}, {"children", std::move(blocks)}};
  }
  // Saves through page.savePage, the command that also brings the link index in step with the
  // page.
  json::value save(const json::value& pageId, json::object content) {
    return call("page.savePage",
                {{"vaultPath", vaultPath}, {"pageId", pageId}, {"content", std::move(content)}});
  }
  // Reads the manifest file itself rather than asking the engine, so the tests check what was
  // written. A manifest without linkIndex reads as an empty object, which is how an emptied index
  // compares equal to json::object().
  static json::object indexIn(const std::filesystem::path& manifestFile) {
    const auto written = readJson(manifestFile).as_object();
    return written.contains("linkIndex") ? written.at("linkIndex").as_object() : json::object();
  }
  json::object index() { return indexIn(manifestPath); }
  std::string id(const json::object& entry) { return std::string(entry.at("id").as_string()); }
};

// Runs extraction on an engine built with a default config over a FaultyFileSystem. Only content
// and pageId are passed, so no vault is used.
TEST(ExtractLinksTest, FollowsTheSharedTableOfCases) {
  const auto cases = readJson(VANTELO_LINK_CASES);
  core::EngineCommands engine{core::EngineConfig{},
                              std::make_shared<fs::testing::FaultyFileSystem>()};
  // Matches an ISO-8601 UTC time with milliseconds, the same form as the fixed createdAt the
  // fixture uses.
  const std::regex isoTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const auto& entry : cases.as_array()) {
    SCOPED_TRACE(entry.at("name").as_string().c_str());
    auto links = engine.run("page.extractLinks",
                            {{"content", entry.at("content")}, {"pageId", entry.at("pageId")}},
                            [](std::string_view) {});
    // "<now>" stands for the time of extraction.
    const auto& expected = entry.at("links").as_array();
    // Only indices present in both arrays are visited, so a length mismatch is reported by the
    // whole-array comparison below instead of by an out-of-range access. Every extracted time must
    // be a real time; where the table expects "<now>", the value is replaced so the arrays can
    // match.
    for (std::size_t i = 0; i < std::min(expected.size(), links.as_array().size()); ++i) {
      auto& createdAt = links.as_array()[i].as_object()["createdAt"];
      EXPECT_TRUE(std::regex_match(std::string(createdAt.as_string()), isoTime));
      if (expected[i].at("createdAt") == "<now>") createdAt = "<now>";
    }
    EXPECT_EQ(links, entry.at("links"));
  }
}

TEST_F(LinkIndexTest, SavesAddReplaceAndRemoveBacklinksAndDropEmptiedKeys) {
  const auto a = createPage("A");
  const auto b = createPage("B");
  const auto p = createPage("P");

  save(p.at("id"), page({linkTo(a.at("id"), "n1", "to a"), linkTo(b.at("id"), "n2")}));
  // P links to A and then to B, and the keys of the index come out in that order.
  EXPECT_EQ(keysOf(index()), (std::vector<std::string>{id(a), id(b)}));
  EXPECT_EQ(index().at(id(a)), json::parse(R"([{"sourcePageId":")" + id(p) +
                                           R"(","sourcePageTitle":"P","sourceBlockId":"n1",)"
                                           R"("sourceBlockPreview":"to a",)"
                                           R"("createdAt":"2024-01-01T00:00:00.000Z"}])"));

  // A now links to B too, so B has two sources: P's n2 and A's m1.
  save(a.at("id"), page({linkTo(b.at("id"), "m1")}));
  EXPECT_EQ(index().at(id(b)).as_array().size(), 2u) << "a second source for B";

  // P's save replaces all of P's earlier entries. A loses its only source and its key is dropped.
  // B keeps A's entry first and gets P's new n3 entry after it.
  save(p.at("id"), page({linkTo(b.at("id"), "n3", "now b only")}));
  EXPECT_EQ(keysOf(index()), (std::vector<std::string>{id(b)})) << "A lost its only source";
  const auto sources = index().at(id(b)).as_array();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources.at(0).at("sourcePageId"), a.at("id"));
  EXPECT_EQ(sources.at(1).at("sourceBlockId"), json::value("n3"));

  // Once both sources hold no links, no key is left and the index reads as an empty object.
  save(p.at("id"), page({}));
  save(a.at("id"), page({}));
  EXPECT_EQ(index(), json::object());
}

// The preview length is counted in UTF-16 code units, so a character outside the basic plane
// counts as two.
TEST_F(LinkIndexTest, PreviewsAreCutAtAHundredCharactersAsTheInterfaceCountsThem) {
  const auto target = createPage("T");
  const auto source = createPage("S");
  const std::string face = "\xF0\x9F\x98\x80";  // one emoji: two UTF-16 code units
  struct Case {
    const char* name;
    std::string text;
    std::string preview;
  };
  // "emoji inside" fills units 99 and 100 with the emoji, so it stays whole and "yy" is dropped.
  // In "emoji across the cut", the 100th unit is the first half of the pair, and the expected
  // preview ends with that lone half.
  for (const auto& [name, text, preview] :
       {Case{"ascii", std::string(150, 'x'), std::string(100, 'x')},
        Case{"short", "short", "short"},
        Case{"emoji inside", std::string(98, 'x') + face + "yy", std::string(98, 'x') + face},
        Case{"emoji across the cut", std::string(99, 'x') + face,
             std::string(99, 'x') + "\xED\xA0\xBD"}}) {
    SCOPED_TRACE(name);
    // Each save replaces S's single backlink, so the target's entry at index 0 is always the
    // current case.
    save(source.at("id"), page({linkTo(target.at("id"), "n", text)}));
    EXPECT_EQ(index().at(id(target)).at(0).at("sourceBlockPreview").as_string(), preview);
  }
  EXPECT_NE(readFile(manifestPath).find(std::string(99, 'x') + "\\ud83d\""), std::string::npos)
      << "a half pair is written the way JSON.stringify writes it";
}

// Uses text blocks linking through a format value of "page:" plus an id. With no creation time,
// repeated saves produce identical backlink entries.
TEST_F(LinkIndexTest, ASaveThatLeavesTheIndexAsItWasDoesNotWriteTheManifest) {
  const auto target = createPage("T");
  const auto first = createPage("S1");
  const auto second = createPage("S2");
  // Text links carry no creation time of their own.
  const json::object noTime{
      {"element", "text"},
      {"id", "t"},
      {"data",
       {{"content", "x"}, {"formats", {{{"type", "link"}, {"value", "page:" + id(target)}}}}}}};
  save(first.at("id"), page({noTime}));
  save(second.at("id"), page({noTime}));
  const auto before = index();
  // The write counts are taken only after both sources are indexed, so later writes can be
  // compared against them.
  const auto writes = files->writeCount(manifestPath);
  const auto pageWrites = files->writeCount(vault / (id(first) + ".json"));

  // Each round adds only a title block. The links stay the same, so the index does not change,
  // even though each page file is rewritten.
  for (int i = 0; i < 3; ++i) {
    save(first.at("id"), page({noTime, titleContent("typing")}));
    save(second.at("id"), page({noTime, titleContent("typing")}));
  }
  // The target holds no links and had none before, so saving it changes no entry in the index.
  save(target.at("id"), titleContent("no links"));

  // The manifest is never written, while the first page's file is written once per round: three
  // writes in all.
  EXPECT_EQ(files->writeCount(manifestPath), writes);
  EXPECT_EQ(files->writeCount(vault / (id(first) + ".json")), pageWrites + 3);
  // Comparing the serialised text also checks that key order did not change.
  EXPECT_EQ(vantelo::json::stringify(index()), vantelo::json::stringify(before));
}

// saveLinkIndex stores the object as given. Removing page y drops the only entry whose
// sourcePageId is y, and the emptied key x goes with it.
TEST_F(LinkIndexTest, SavingAndRemovingTheWholeIndex) {
  const json::object stored{{"x", json::array{{{"sourcePageId", "y"}}}}};
  call("page.saveLinkIndex", {{"vaultPath", vaultPath}, {"linkIndex", stored}});
  EXPECT_EQ(call("page.loadLinkIndex", {{"vaultPath", vaultPath}}), json::value(stored));

  call("page.removeFromLinkIndex", {{"vaultPath", vaultPath}, {"pageId", "y"}});
  EXPECT_EQ(call("page.loadLinkIndex", {{"vaultPath", vaultPath}}), json::object());
}

// The fixed seed 7 makes the same sequence of saves and removals on every run.
TEST_F(LinkIndexTest, AnEngineThatKeptItsCacheAgreesWithOneThatReadsTheFileAfresh) {
  std::vector<std::string> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(id(createPage("P" + std::to_string(i))));
  std::mt19937 random(7);
  const auto pick = [&] { return ids[random() % ids.size()]; };
  const auto randomLinks = [&] {
    json::array blocks;
    // Each page gets 0 to 3 link blocks with node ids n0 to n2, so a page can repeat a node id or
    // a target.
    for (int n = static_cast<int>(random() % 4); n > 0; --n) {
      blocks.push_back(linkTo(json::value(pick()), "n" + std::to_string(random() % 3)));
    }
    return page(std::move(blocks));
  };
  const auto copy = root / "copy";
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    // Steps 6, 13, 20, 27 and 34 remove a page from the index instead of saving. The copy taken at
    // the next step includes that removal.
    if (step % 7 == 6) {
      call("page.removeFromLinkIndex", {{"vaultPath", vaultPath}, {"pageId", pick()}});
      continue;
    }
    // The copy is taken before the save, so the fresh engine starts from the vault's state just
    // before it. The fresh engine then applies the same save without a cache, and both manifests
    // must come out byte for byte the same.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(vault, copy, std::filesystem::copy_options::recursive);
    const auto source = pick();
    const auto content = randomLinks();
    save(json::value(source), content);
    core::EngineCommands fresh{core::EngineConfig{appData, {}}, files};
    fresh.run("page.savePage",
              {{"vaultPath", copy.string()}, {"pageId", source}, {"content", content}},
              [](std::string_view) {});
    EXPECT_EQ(readFile(manifestPath), readFile(copy / ".vantelo" / "vault.json"));
  }
}

}  // namespace
}  // namespace vantelo::testing
