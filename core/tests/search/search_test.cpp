/*
 * Tests the search service end to end through the shared fixture. Pages are created, changed,
 * trashed, restored or written straight into the vault, and queries check which page ids come
 * back. The cases cover word and prefix rules for Chinese and Latin text, ranking, snippet
 * offsets, query strings that must never raise an error, index permissions and placement, and
 * recovery from a damaged index. They also cover a randomized run checked against an in-memory
 * model and text extraction from page content.
 */
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <set>

#include "search/index_file.hpp"
#include "search_fixture.hpp"
#include "sqlite/sqlite_db.hpp"

namespace vantelo::testing {
namespace {

// One table row: a page with this title and body text, and whether the query should find that
// page. The name labels a failure.
struct FindCase {
  std::string name;
  std::string title;
  std::string text;
  std::string query;
  bool found;
};

TEST_F(SearchTest, FindsWhatThePageSaysInChineseAndEnglish) {
  // The rows fix the matching rules. Chinese matches contiguous characters that do not cross
  // punctuation or a line break. Letters fold case and full width. A Latin query of three or more
  // letters matches a word prefix, while two letters must be a whole word. Operator words and
  // symbols typed by the user are never read as query syntax.
  const std::vector<FindCase> cases{
      {"chinese mid-sentence", "a", "我们今天无法打开这个文件", "打开", true},
      {"chinese phrase mid-sentence", "a", "我们今天无法打开这个文件", "无法打开", true},
      {"single character", "a", "我们今天无法打开这个文件", "件", true},
      {"characters not in that order", "a", "我们今天无法打开这个文件", "开打", false},
      {"two-character word across punctuation", "a", "这是无，法子", "无法", false},
      {"two-character word across a line", "a", "这是无\n法子", "无法", false},
      {"mixed scripts", "a", "无法打开 config file 了", "无法 file", true},
      {"mixed scripts, one missing", "a", "无法打开 config", "无法 file", false},
      {"full-width forms in the page", "a", "ＦＩＬＥ ｓｙｓｔｅｍ", "file", true},
      {"full-width forms in the query", "a", "file system", "ＦＩＬＥ", true},
      {"upper case query", "a", "hello world", "WORLD", true},
      {"lower case query", "a", "Hello World", "hello", true},
      {"word typed so far", "a", "configuration", "confi", true},
      {"three letters typed so far", "a", "configuration", "con", true},
      {"two letters are a whole word", "a", "configuration", "co", false},
      {"two letters found as a word", "a", "co op", "co", true},
      {"a word is not found inside another", "a", "reconfigure", "config", false},
      {"title", "项目计划", "无关的内容", "计划", true},
      {"class names are not text", "a", "plain words", "text-base", false},
      {"AND typed by the user is a word", "a", "this and that", "this AND that", true},
      {"AND typed by the user is not an operator", "a", "alpha beta", "alpha AND beta", false},
      {"OR typed by the user is not an operator", "a", "alpha beta", "alpha OR gamma", false},
      {"NOT typed by the user is not an operator", "a", "alpha beta", "alpha NOT beta", false},
      {"NEAR typed by the user is a word", "a", "alpha beta", "NEAR(alpha beta)", false},
      {"NEAR typed by the user, found as a word", "a", "near alpha beta", "NEAR(alpha beta)", true},
      {"quote typed by the user", "a", "alpha beta", "\"alpha", true},
      {"star typed by the user is not a prefix", "a", "alphabet", "alpha*", false},
      {"minus typed by the user", "a", "alpha beta", "-beta", true},
      {"column filter typed by the user", "a", "alpha beta", "title:alpha", false},
      {"caret typed by the user", "a", "alpha beta", "^alpha", true},
  };
  createVault();
  std::vector<std::string> ids;
  // Each row gets its own page, so ids[i] pairs with cases[i]. Each check only asks whether that
  // one page is among the results.
  for (const auto& row : cases) ids.push_back(createPage(row.title, {row.text}));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(finds(cases[i].query, ids[i]), cases[i].found) << cases[i].name;
  }
}

TEST_F(SearchTest, RanksExactTitlesFirstThenTitlesAboveBodyText) {
  createVault();
  // This page holds the term four times but must still rank last: an exact title comes first, then
  // a title containing the term, then body text.
  const auto body = createPage("notes", {"计划 计划 计划 计划"});
  const auto inTitle = createPage("项目计划书", {"别的"});
  const auto exact = createPage("计划", {"别的"});
  const auto ids = foundIds("计划");
  ASSERT_EQ(ids, (std::vector<std::string>{exact, inTitle, body}));
  const auto reply = query("计划");
  // total counts all three matching pages.
  EXPECT_EQ(reply.at("total").to_number<std::int64_t>(), 3);
  EXPECT_TRUE(reply.at("complete").as_bool());
}

TEST_F(SearchTest, SnippetsMarkMatchesInUtf16AndNameTheirBlock) {
  createVault();
  createPage("a", {"no match here", "前面的文字 😀 然后打开文件"});
  const auto result = query("打开").at("results").at(0).as_object();
  const auto& snippet = result.at("snippets").at(0).as_object();
  EXPECT_EQ(snippet.at("text").as_string(), "前面的文字 😀 然后打开文件");
  // The emoji counts two code units, as the interface's strings count it.
  EXPECT_EQ(snippet.at("matches"), json::parse("[[11, 13]]"));
  // The match is in the second block, so it is named "b1" with index 1, and the first block yields
  // no snippet ahead of it.
  EXPECT_EQ(snippet.at("blockId").as_string(), "b1");
  EXPECT_EQ(snippet.at("blockIndex").as_int64(), 1);
}

TEST_F(SearchTest, QueriesOfAnyTextGiveResultsOrNoneNeverAnError) {
  createVault();
  createPage("alpha", {"alpha beta 无法打开"});
  const std::vector<std::string> queries{
      "",
      " ",
      "\"",
      "\"\"\"\"",
      "*",
      "AND",
      "OR",
      "NOT",
      "NEAR",
      "NEAR(",
      "(",
      ")",
      "^",
      ":",
      "-",
      "+",
      "{alpha}",
      "alpha:beta",
      "\x01\x02",
      "😀",
      "alpha 😀",
      "无法😀",
      "\xff\xfe",
      std::string(10000, 'a'),
      std::string(10000, '"'),
  };
  std::string chinese;
  for (int i = 0; i < 10000; ++i) chinese += "无";
  auto all = queries;
  all.push_back(chinese);
  for (const auto& text : all) {
    // Each query must return within ten seconds; a failure shows the first 20 characters of the
    // query text.
    auto reply = std::async(std::launch::async, [&] { return query(text); });
    ASSERT_EQ(reply.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << text.substr(0, 20);
    EXPECT_TRUE(reply.get().at("results").is_array()) << text.substr(0, 20);
  }
  // A query that answered with an empty result list must also not have logged a failure, so an
  // error turned into no results still fails the test.
  for (const auto& line : logs) EXPECT_EQ(line.find("Query failed"), std::string::npos) << line;
}

TEST_F(SearchTest, KeepsItsIndexPrivateAndOutsideTheVault) {
  createVault();
  createPage("a", {"words"});
  search->waitIdle();
  struct stat folder {};
  ASSERT_EQ(::stat(indexFolder.c_str(), &folder), 0);
  // Only the permission bits are compared: the folder must be 0700 and each index file 0600.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  int indexes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(indexFolder)) {
    if (entry.path().extension() != ".sqlite3") continue;
    ++indexes;
    struct stat file {};
    ASSERT_EQ(::stat(entry.path().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
  }
  // One vault gives exactly one .sqlite3 file; files with other extensions, such as journals, are
  // not counted.
  EXPECT_EQ(indexes, 1);
  // No path anywhere under the vault may contain "sqlite".
  for (const auto& entry : std::filesystem::recursive_directory_iterator(vaultPath)) {
    EXPECT_EQ(entry.path().string().find("sqlite"), std::string::npos) << entry.path();
  }
}

TEST_F(SearchTest, SetsAsideADamagedOrOlderIndexAndBuildsItAnew) {
  // Each entry pairs a label with a function that spoils the index file in one way.
  const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>>
      damages{
          {"not a database",
           [](const std::filesystem::path& file) { writeFile(file, std::string(8192, 'x')); }},
          {"older format",
           [](const std::filesystem::path& file) {
             core::sqlite::Database db(file, false);
             // Sets a schema version number that the service does not expect, which the test
             // treats as an older format.
             db.exec("PRAGMA user_version=99");
           }},
      };
  createVault();
  const auto page = createPage("a", {"findable words"});
  search->waitIdle();
  for (const auto& [name, damage] : damages) {
    // The service and engine are released first, so nothing holds the index open while it is
    // damaged.
    stop();
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::directory_iterator(indexFolder)) {
      if (entry.path().extension() == ".sqlite3") file = entry.path();
      // Leftover -wal and -shm files are removed so that SQLite opens the damaged main file alone.
      if (entry.path().string().ends_with("-wal") || entry.path().string().ends_with("-shm")) {
        std::filesystem::remove(entry.path());
      }
    }
    damage(file);
    start();
    // After reopening, the page must be findable again, and the bad file must be kept under a name
    // containing ".sqlite3.damaged-".
    call("vault.openVault", {});
    EXPECT_TRUE(finds("findable", page)) << name;
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(indexFolder)) {
      setAside += entry.path().filename().string().find(".sqlite3.damaged-") != std::string::npos;
    }
    EXPECT_GE(setAside, 1) << name;
    // The folder is then wiped, so the page must also be found after a rebuild from nothing, and
    // the next damage starts from a fresh index.
    stop();
    std::filesystem::remove_all(indexFolder);
    start();
    call("vault.openVault", {});
    ASSERT_TRUE(finds("findable", page)) << name;
  }
}

// Random saves, renames, trash moves, restores and deletions; then every live
// page is found by a piece of its text and no page that left is.
TEST_F(SearchTest, StaysInStepWithRandomChanges) {
  // A fixed seed makes every run apply the same sequence of changes.
  std::mt19937 random(20261217);
  const auto pick = [&](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  const auto chineseRun = [&](int length) {
    std::string run;
    for (int i = 0; i < length; ++i) {
      // Code points range from 0x4E00 to 0x59B7, all between 0x800 and 0xFFFF. The three lines
      // below therefore emit the standard three-byte UTF-8 form: the top 4 bits, then two groups
      // of 6.
      const char32_t c = 0x4E00 + pick(3000);
      run += static_cast<char>(0xE0 | (c >> 12));
      run += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      run += static_cast<char>(0x80 | (c & 0x3F));
    }
    return run;
  };
  const auto latinWord = [&] {
    std::string word;
    for (int i = 0, n = 6 + pick(4); i < n; ++i) word += static_cast<char>('a' + pick(26));
    return word;
  };
  const auto pageText = [&] {
    // The text starts with a run of 8 to 17 characters, and the first Latin word lies between the
    // first space and the full-width comma. Neither a run nor a word contains a space or that
    // comma, which lets the final check cut out either piece.
    return chineseRun(8 + pick(10)) + " " + latinWord() + "，" + chineseRun(6) + " " + latinWord();
  };
  // Expected state of a page: its latest text and whether it should be findable.
  struct Model {
    std::string text;
    bool live = true;
  };
  createVault();
  std::map<std::string, Model> pages;
  std::vector<std::string> ids;
  for (int step = 0; step < 150; ++step) {
    // Action 0 creates a page, and it is forced while no page exists. An action whose condition
    // fails for the picked page, such as saving a trashed one, does nothing that step.
    const int action = ids.empty() ? 0 : pick(6);
    if (action == 0) {
      const auto text = pageText();
      const auto id = createPage(latinWord(), {text});
      pages[id] = {text};
      ids.push_back(id);
      continue;
    }
    const auto& id = ids[pick(static_cast<int>(ids.size()))];
    auto& model = pages[id];
    if (action == 1 && model.live) {
      model.text = pageText();
      savePage(id, {model.text});
    } else if (action == 2 && model.live) {
      // Renames by loading the page list, changing the matching entry's title and saving that
      // entry back.
      auto entry = call("vault.loadVaultPages", {});
      for (auto& page : entry.as_array()) {
        if (page.at("id").as_string() != id) continue;
        page.as_object()["title"] = latinWord();
        call("vault.savePageReference", {{"page", page}});
      }
    } else if (action == 3 && model.live) {
      call("vault.movePageToTrash", {{"pageId", id}});
      model.live = false;
    } else if (action == 4 && !model.live) {
      const auto trash = call("vault.loadVaultTrash", {});
      for (const auto& item : trash.as_array()) {
        if (item.at("originalData").at("id").as_string() != id) continue;
        // Only pages still in the trash are restored. A page removed with deletePage has no trash
        // item, so it stays gone and model.live stays false.
        call("vault.restoreFromTrash", {{"itemId", item.at("id")}});
        model.live = true;
      }
    } else if (action == 5 && model.live) {
      call("page.deletePage", {{"pageId", id}});
      model.live = false;
    }
  }
  // Each character is 3 bytes, so the first choice takes three whole characters starting at one of
  // the first five. Since the first run has at least 8 characters, that piece always lies inside
  // it.
  for (const auto& [id, model] : pages) {
    // A piece of the first Chinese run (three characters) or the first word.
    const std::string piece =
        pick(2) == 0 ? model.text.substr(3 * pick(5), 9)
                     : model.text.substr(model.text.find(' ') + 1,
                                         model.text.find("，") - model.text.find(' ') - 1);
    // A limit of 200 exceeds the 150 steps, so no matching page can be cut off by the result
    // limit.
    EXPECT_EQ(finds(piece, id, 200), model.live) << piece;
  }
}

// Commands that put pages back or list page files written beside the engine
// tell the index, like saves do; a page file that is a link is never read.
TEST_F(SearchTest, FollowsPagesThatOtherCommandsPutBackOrList) {
  struct Case {
    const char* name;
    std::string word;
    bool found;
    std::function<std::string(const std::string& word)> run;  // returns the page's id
  };
  // Writes a page file straight into the vault, bypassing the engine, inside a version and page
  // envelope.
  const auto writePageFile = [this](const std::string& id, const std::string& word) {
    json::object page{{"id", id},
                      {"title", "Written beside"},
                      {"createdAt", "2026-01-01T00:00:00.000Z"},
                      {"updatedAt", "2026-01-01T00:00:00.000Z"},
                      {"content", textContent({word})}};
    writeFile(std::filesystem::path(vaultPath) / (id + ".json"),
              json::serialize(json::object{{"version", "1.0.0"}, {"page", page}}));
  };
  const std::vector<Case> cases{
      {"a version restored", "restoredword", true,
       [this](const std::string& word) {
         const auto id = createPage("Restored", {});
         savePage(id, {word});
         savePage(id, {"replacedword"});
         // Restores the last entry of the history list. The case expects the first saved word to
         // become findable again.
         const auto first = call("history.list", {{"pageId", id}}).as_array().back();
         call("history.restore", {{"pageId", id}, {"versionId", first.at("versionId")}});
         return id;
       }},
      {"a page deleted for ever put back", "undeletedword", true,
       [this](const std::string& word) {
         const auto id = createPage("Undeleted", {word});
         call("page.deletePage", {{"pageId", id}});
         call("history.restoreDeleted", {{"pageId", id}});
         return id;
       }},
      {"entries added for page files written beside", "addedword", true,
       [&](const std::string& word) {
         const std::string id = "0badc0de-0000-4000-8000-0000000000a1";
         writePageFile(id, word);
         call("vault.addEntries",
              {{"folders", json::array()},
               {"pages", json::array({json::object{{"id", id},
                                                   {"title", "Written beside"},
                                                   {"filename", id + ".json"},
                                                   {"createdAt", "2026-01-01T00:00:00.000Z"},
                                                   {"updatedAt", "2026-01-01T00:00:00.000Z"}}})}});
         return id;
       }},
      {"a manifest rebuilt from the page files", "rebuiltword", true,
       [&](const std::string& word) {
         const std::string id = "0badc0de-0000-4000-8000-0000000000a2";
         writePageFile(id, word);
         // The manifest is overwritten with text that is not JSON before the rebuild command runs.
         writeFile(std::filesystem::path(vaultPath) / ".vantelo" / "vault.json", "damaged");
         call("vault.rebuildManifest", {});
         return id;
       }},
      {"a page file replaced by a link", "linkedword", false,
       [&](const std::string& word) {
         const auto id = createPage("Linked", {"ownword"});
         const auto outside = root / "outside" / (id + ".json");
         std::filesystem::create_directories(outside.parent_path());
         const auto pageFile = std::filesystem::path(vaultPath) / (id + ".json");
         std::filesystem::rename(pageFile, outside);
         // The word is swapped into the copy outside the vault; 7 is the length of "ownword".
         writeFile(outside, readFile(outside).replace(readFile(outside).find("ownword"), 7, word));
         std::filesystem::create_symlink(outside, pageFile);
         // The link now sits at the page file's path. Even after reopening, its word must never be
         // found.
         call("vault.openVault", {});
         return id;
       }},
  };
  createVault();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto id = c.run(c.word);
    // Each case creates or changes one page, then checks only whether its own word finds that
    // page.
    EXPECT_EQ(finds(c.word, id), c.found);
  }
}

TEST(PageTextTest, TakesTextLeavesUnderDataAndChildrenUpToTheLimit) {
  const auto page = json::parse(R"({"page": {"content": {"element": "div", "children": [
      {"element": "p", "id": "one", "props": {"className": "hidden-class", "title": "prop text"},
       "data": {"content": "first", "items": [{"content": "second"}]}},
      "loose text",
      {"element": "div", "children": [{"element": "span", "data": {"content": "third"}}, "fourth"]},
      {"element": "div", "data": {"content": "${not a template}"}, "children": ["${data.content}"]}
    ]}}})");
  const auto text = core::search::extractPageText(page);
  // Leaves under data and children are joined with line breaks in document order. Props values,
  // including title, are left out, and template-like text is kept as written.
  EXPECT_EQ(text.body, "first\nsecond\nloose text\nthird\nfourth\n${not a template}");
  ASSERT_EQ(text.blocks.size(), 4u);
  EXPECT_EQ(text.blocks[0].blockId, "one");
  EXPECT_EQ(text.blocks[2].blockId, "block-1");
  // blockAt maps a byte offset in body to the block holding it. Here "third" belongs to the block
  // with fallback id "block-1", at index 2.
  const auto third = core::search::blockAt(text.blocks, text.body.find("third"));
  EXPECT_EQ(third.blockId, "block-1");
  EXPECT_EQ(third.index, 2);

  // The limit counts bytes of body: 5 keeps "first", 6 also keeps the line break, 4 cuts the word,
  // and 0 gives an empty body.
  const struct {
    std::size_t limit;
    std::string body;
  } limits[] = {{5, "first"}, {6, "first\n"}, {4, "firs"}, {0, ""}};
  for (const auto& row : limits) {
    EXPECT_EQ(core::search::extractPageText(page, row.limit).body, row.body) << row.limit;
  }
  // A cut never splits a character.
  const auto chinese = json::parse(R"({"page": {"content": {"children": [
      {"data": {"content": "无法"}}]}}})");
  // "无法" is 6 bytes. A 4-byte cut would end inside the second character, so only the first 3-byte
  // character is kept.
  EXPECT_EQ(core::search::extractPageText(chinese, 4).body, "无");
}

TEST_F(SearchTest, RemovesTheVaultsIndexWithItsDataAndKeepsOthers) {
  createVault();
  createPage("a", {"private words"});
  search->waitIdle();
  // A file named like another vault's index, which the deletion must leave in place.
  const auto otherVaultsIndex = indexFolder / "another-vault.sqlite3";
  writeFile(otherVaultsIndex, "kept");
  ASSERT_EQ(call("vault.deleteVaultData", {}), json::value(true));
  search->waitIdle();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(indexFolder)) {
    left.push_back(entry.path().filename().string());
  }
  // Only that file remains; this vault's index and everything beside it are gone.
  EXPECT_EQ(left, std::vector<std::string>{"another-vault.sqlite3"});
}

}  // namespace
}  // namespace vantelo::testing
