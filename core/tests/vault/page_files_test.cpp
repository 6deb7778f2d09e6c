// Page files: created with the content the caller supplies, saved only over
// an existing file, keys and positions kept, and page ids that would leave
// the vault folder refused.

#include <chrono>
#include <thread>

#include "vantelo/core/file_limits.hpp"
#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Checks page files through page.createPage, page.savePage, page.loadPage and page.deletePage, on
// a vault the fixture creates before each test. The save helper sends content and options, and
// fileOf finds a page's file from the filename its manifest entry gives. Cases cover create and
// save, with key order and unknown keys kept, and logs that carry no page text. Further cases
// cover the size limit for page files, saves that never create a file, damaged files set aside,
// and ids of the wrong shape refused. Deletes must take the entry and links along, and a version
// changed from outside must be kept as a listed copy.
class PageFilesTest : public EngineTest {
 protected:
  void SetUp() override { createVault(); }

  // Returns the engine's result: true when the file was written, false when the save was refused.
  json::value save(const json::value& pageId, json::object content, json::object options = {}) {
    return call("page.savePage", {{"vaultPath", vaultPath},
                                  {"pageId", pageId},
                                  {"content", std::move(content)},
                                  {"options", std::move(options)}});
  }
  // Goes by the entry's filename rather than the id, so the tests follow whatever name the engine
  // gave.
  std::filesystem::path fileOf(const json::object& entry) {
    return vault / std::string(entry.at("filename").as_string());
  }
};

TEST_F(PageFilesTest, CreateWritesTheFileAndTheEntryWithTheSuppliedContent) {
  const auto folder = createFolder("F");
  const auto created =
      call("page.createPage",
           {{"vaultPath", vaultPath},
            {"title", "Plans"},
            {"options",
             {{"icon", "Star"}, {"parentId", folder.at("id")}, {"content", titleContent()}}}});

  const auto& entry = created.at("pageRef").as_object();
  // The order is checked too: icon and parentId sit between filename and the time stamps.
  EXPECT_EQ(keysOf(entry), (std::vector<std::string>{"id", "title", "filename", "icon", "parentId",
                                                     "createdAt", "updatedAt"}));
  EXPECT_EQ(entry.at("filename").as_string(), std::string(entry.at("id").as_string()) + ".json");
  const auto file = readJson(fileOf(entry));
  // The file on disk equals the pageFile the call returns.
  EXPECT_EQ(file, created.at("pageFile"));
  EXPECT_EQ(keysOf(file), (std::vector<std::string>{"version", "page"}));
  // The page header carries no filename or parentId; those live only in the manifest entry.
  // Content comes last.
  EXPECT_EQ(keysOf(file.at("page")),
            (std::vector<std::string>{"id", "title", "icon", "createdAt", "updatedAt", "content"}));
  EXPECT_EQ(file.at("page").at("content"), json::value(titleContent()));
  EXPECT_EQ(manifest().at("pages").at(0), json::value(entry));
  // The manifest gains a linkIndex only once some page links to another.
  EXPECT_FALSE(manifest().contains("linkIndex")) << "an index without links is not written";
}

TEST_F(PageFilesTest, CreateWithoutContentIsAMalformedCall) {
  // Options without content are a malformed call. It throws rather than returning null, and leaves
  // no entry behind.
  EXPECT_THROW(call("page.createPage",
                    {{"vaultPath", vaultPath}, {"title", "T"}, {"options", json::object()}}),
               core::CommandError);
  EXPECT_TRUE(manifest().at("pages").as_array().empty());
}

TEST_F(PageFilesTest, SaveReplacesContentAndOnlyTheGivenHeaderFields) {
  const auto entry = createPage("Old");
  auto file = readJson(fileOf(entry));
  // A key the engine does not know, added to show that a save keeps it in place.
  file.at("page").as_object()["custom"] = "kept";
  writeText(fileOf(entry), vantelo::json::stringify(file));
  using Keys = std::vector<std::string>;
  const Keys before{"id", "title", "createdAt", "updatedAt", "content", "custom"};
  Keys withIcon = before;
  // A key the header did not have yet goes at the end, after custom.
  withIcon.push_back("icon");
  struct Case {
    const char* name;
    json::object options;
    json::value title;
    json::value icon;
    Keys keys;
  };
  // The cases run in order on one file, so each starts from the file the previous save left.
  for (const auto& [name, options, title, icon, keys] : std::vector<Case>{
           {"no options", {}, "Old", nullptr, before},
           {"empty title is ignored", {{"title", ""}}, "Old", nullptr, before},
           {"title and empty icon", {{"title", "New"}, {"icon", ""}}, "New", "", withIcon}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(save(entry.at("id"), titleContent(name), options), json::value(true));
    const auto page = readJson(fileOf(entry)).at("page").as_object();
    EXPECT_EQ(page.at("title"), title);
    // An icon absent from the header compares as null.
    EXPECT_EQ(page.if_contains("icon") ? page.at("icon") : json::value(), icon);
    EXPECT_EQ(page.at("content"), json::value(titleContent(name)));
    EXPECT_EQ(keysOf(page), keys);
  }
  // The save rewrites only the page file; the manifest entry keeps its title.
  EXPECT_EQ(manifest().at("pages").at(0).at("title"), json::value("Old"))
      << "entries change elsewhere";
}

// Log lines reach stderr (the system journal) and the interface's console:
// they carry ids, counts and sizes, never what the page says.
TEST_F(PageFilesTest, SaveLogsNoPageContent) {
  // The same text goes into every place a page carries words, so any of them reaching the log
  // would be found.
  const std::string secret = "SECRET: my bank PIN is 4321";
  const auto entry = createPage("P");
  json::object content = titleContent(secret);
  content["props"] = {{"title", secret}};
  content["data"] = {{"note", secret}};
  // titleContent gives one child, so this push makes the childrenCount of 2 expected in the log
  // line.
  content["children"].as_array().push_back({{"element", "p"}, {"props", {{"children", secret}}}});
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  for (const auto& [name, arrange] : std::vector<Case>{
           {"a page file in good shape", [] {}},
           {"a damaged page file", [&] { writeText(fileOf(entry), "{\"page\": "); }},
       }) {
    SCOPED_TRACE(name);
    arrange();
    EXPECT_EQ(save(entry.at("id"), content, {{"title", secret}}), json::value(true));
    const auto log = logText();
    EXPECT_EQ(log.find("bank PIN"), std::string::npos) << log;
    // The log line names the path and the count of children, nothing from the content.
    EXPECT_NE(log.find("[pageService] savePage() writing to file {\"pagePath\":\"" +
                       fileOf(entry).string() + "\",\"childrenCount\":2}"),
              std::string::npos)
        << log;
  }
}

// Every page file written can be read back: a save that would pass the read
// limit is refused and the page keeps its last good file.
TEST_F(PageFilesTest, SavesStayWithinTheReadLimit) {
  const auto entry = createPage("P");
  const auto file = fileOf(entry);
  const auto contentWith = [](std::size_t fillerBytes) {
    json::object content = titleContent();
    content["data"] = {{"filler", std::string(fillerBytes, 'a')}};
    return content;
  };
  // Filler of a known size, written as plain 'a' characters so each takes one byte in the file.
  constexpr std::size_t kProbe = 1000;
  ASSERT_EQ(save(entry.at("id"), contentWith(kProbe)), json::value(true));
  // Everything in the file but the filler. For example, a 1300-byte file at the probe gives 300,
  // so a filler of fileBytes minus 300 makes a file of exactly fileBytes.
  const std::size_t overhead = std::filesystem::file_size(file) - kProbe;
  struct Case {
    const char* name;
    std::size_t fileBytes;
    bool saved;
  };
  for (const auto& [name, fileBytes, saved] : std::vector<Case>{
           {"exactly the limit", core::kMaxJsonFileBytes, true},
           {"one byte past the limit", core::kMaxJsonFileBytes + 1, false},
       }) {
    SCOPED_TRACE(name);
    // Each case starts over from a small good file, so before holds a copy of a file that can be
    // read back.
    ASSERT_EQ(save(entry.at("id"), contentWith(kProbe)), json::value(true));
    const auto before = readFile(file);

    EXPECT_EQ(save(entry.at("id"), contentWith(fileBytes - overhead)), json::value(saved));

    const json::object args{{"vaultPath", vaultPath}, {"pageId", entry.at("id")}};
    if (saved) {
      EXPECT_EQ(std::filesystem::file_size(file), fileBytes);
      // A file exactly at the limit is still loaded, so the limit for writes and the limit for
      // reads agree.
      EXPECT_FALSE(call("page.loadPage", args).is_null());
    } else {
      // The refused save leaves the earlier file byte for byte.
      EXPECT_EQ(readFile(file), before);
      EXPECT_NE(logText().find("above the limit of " + std::to_string(core::kMaxJsonFileBytes) +
                               " bytes"),
                std::string::npos);
    }
  }
  const auto pagesBefore = manifest().at("pages");
  // Content as large as the limit alone already passes it once the rest of the file is added, so
  // the create fails and adds no entry.
  EXPECT_TRUE(
      call("page.createPage", {{"vaultPath", vaultPath},
                               {"title", "Big"},
                               {"options", {{"content", contentWith(core::kMaxJsonFileBytes)}}}})
          .is_null());
  EXPECT_EQ(manifest().at("pages"), pagesBefore);
}

TEST_F(PageFilesTest, SaveNeverCreatesAFile) {
  const auto entry = createPage("P");
  // The entry stays listed while its file is gone.
  std::filesystem::remove(fileOf(entry));

  // A save only replaces a file; it returns false here rather than writing a new one.
  EXPECT_EQ(save(entry.at("id"), titleContent()), json::value(false));

  EXPECT_FALSE(std::filesystem::exists(fileOf(entry)));
  EXPECT_NE(logText().find("[pageService] Page file not found: " + fileOf(entry).string()),
            std::string::npos);
  EXPECT_NE(logText().find("[pageService] Page not found for saving: " +
                           std::string(entry.at("id").as_string())),
            std::string::npos);
}

// A damaged page file would otherwise refuse every later save and drop the
// user's new content: it is kept aside and the caller's page written whole.
TEST_F(PageFilesTest, ADamagedPageFileIsSetAsideAndTheSavedPageWrittenWhole) {
  // A truncated object, an empty file, a page that is a list, a top-level list, a page that is a
  // number, null, and two stray bytes.
  for (const std::string_view damaged :
       {"{\"version\": \"1.0.0\", \"page\": ", "", "{\"version\":\"1.0.0\",\"page\":[]}", "[]",
        "{\"page\": 3}", "null", "\xEF\xBB"}) {
    SCOPED_TRACE(damaged);
    // An icon and iconType are set so the rebuilt header can be checked against the manifest
    // entry.
    const auto entry = createPage("Kept title", {{"icon", "Star"}, {"iconType", "lucide"}});
    const auto file = fileOf(entry);
    writeText(file, damaged);
    const json::object args{{"vaultPath", vaultPath}, {"pageId", entry.at("id")}};
    // A damaged file cannot be loaded, which is why saving over it needs its own path.
    EXPECT_TRUE(call("page.loadPage", args).is_null());

    EXPECT_EQ(save(entry.at("id"), titleContent("new words")), json::value(true));

    const auto written = readJson(file).as_object();
    // Header fields come from the manifest entry and the content from the caller.
    EXPECT_EQ(keysOf(written.at("page")),
              (std::vector<std::string>{"id", "title", "icon", "iconType", "createdAt", "updatedAt",
                                        "content"}));
    EXPECT_EQ(written.at("page").at("id"), entry.at("id"));
    EXPECT_EQ(written.at("page").at("title"), json::value("Kept title"));
    EXPECT_EQ(written.at("page").at("icon"), json::value("Star"));
    EXPECT_EQ(written.at("page").at("createdAt"), entry.at("createdAt"));
    EXPECT_EQ(written.at("page").at("content"), titleContent("new words"));
    // After the save the page loads again, and it loads exactly what was written.
    EXPECT_EQ(call("page.loadPage", args), written);
    std::vector<std::filesystem::path> aside;
    for (const auto& found : std::filesystem::directory_iterator(vault)) {
      // Each case makes a new page, so the prefix of its filename and ".damaged-" finds only that
      // case's copy.
      if (found.path().filename().string().starts_with(file.filename().string() + ".damaged-")) {
        aside.push_back(found.path());
      }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), damaged);
    EXPECT_NE(logText().find("Damaged page file moved aside to: " + aside[0].string()),
              std::string::npos);
  }
}

TEST_F(PageFilesTest, IdsNotOfTheEnginesShapeNeverBecomeFileNames) {
  // A parseable page file, placed where an id used without checks would lead.
  const std::string pageFile = R"({"version":"1.0.0","page":{"id":"s","title":"S"}})";
  writeText(root / "secret.json", pageFile);
  writeText(vault / "package.json", pageFile);
  const std::string upper = "0B9D6A3E-5F1C-4E2A-9D7B-3C8F1A2B4C5D";
  writeText(vault / (upper + ".json"), pageFile);
  // Refused here: empty, climbing out, either separator, "..", an embedded NUL, a plain name,
  // upper case, one hex digit short, one too many, an underscore for a hyphen, and a non-hex
  // letter.
  for (const std::string& id :
       {std::string(), std::string("../secret"), std::string("a/b"), std::string("a\\b"),
        std::string(".."), std::string("x\0y", 3), std::string("package"), upper,
        std::string("0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5"),
        std::string("0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5dd"),
        std::string("0b9d6a3e_5f1c-4e2a-9d7b-3c8f1a2b4c5d"),
        std::string("0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5g")}) {
    SCOPED_TRACE(id);
    const json::object args{{"vaultPath", vaultPath}, {"pageId", id}};
    // Load, save and delete each refuse, and log the refused id.
    EXPECT_TRUE(call("page.loadPage", args).is_null());
    EXPECT_EQ(save(json::value(id), titleContent()), json::value(false));
    EXPECT_EQ(call("page.deletePage", args), json::value(false));
    EXPECT_NE(logText().find("Refusing a page id that is not a page id: " + id), std::string::npos);
  }
  // No refused id reached a file, even where a file of that name exists.
  for (const auto& kept :
       {root / "secret.json", vault / "package.json", vault / (upper + ".json")}) {
    EXPECT_EQ(readFile(kept), pageFile);
  }
  // An id of the right shape that the manifest does not list is not deleted either.
  const std::string unlisted = "0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d";
  writeText(vault / (unlisted + ".json"), pageFile);
  // The shape is right, but delete also requires the manifest to list the id.
  EXPECT_EQ(call("page.deletePage", {{"vaultPath", vaultPath}, {"pageId", unlisted}}),
            json::value(false));
  EXPECT_EQ(readFile(vault / (unlisted + ".json")), pageFile);
  EXPECT_NE(logText().find("Refusing to delete a page the manifest does not list: " + unlisted),
            std::string::npos);
}

TEST_F(PageFilesTest, DeleteRemovesTheFileTheEntryAndTheLinks) {
  const auto target = createPage("Target");
  const auto source = createPage("Source");
  // One link each way, so the linkIndex gets two entries.
  save(source.at("id"),
       {{"element", "link"}, {"id", "n"}, {"data", {{"targetPageId", target.at("id")}}}});
  save(target.at("id"),
       {{"element", "link"}, {"id", "m"}, {"data", {{"targetPageId", source.at("id")}}}});
  ASSERT_EQ(manifest().at("linkIndex").as_object().size(), 2u);

  EXPECT_EQ(call("page.deletePage", {{"vaultPath", vaultPath}, {"pageId", target.at("id")}}),
            json::value(true));

  EXPECT_FALSE(std::filesystem::exists(fileOf(target)));
  EXPECT_EQ(idsOf(manifest().at("pages")),
            (std::vector<std::string>{std::string(source.at("id").as_string())}));
  // Both entries go: the one the deleted page held and the one pointing at it.
  EXPECT_EQ(manifest().at("linkIndex"), json::object());
  EXPECT_TRUE(
      call("page.loadPage", {{"vaultPath", vaultPath}, {"pageId", target.at("id")}}).is_null());
}

}  // namespace
}  // namespace vantelo::testing

namespace vantelo::testing {
namespace {

TEST_F(EngineTest, ASaveOverAVersionChangedOutsideKeepsThatVersionAsAListedCopy) {
  createVault();
  const auto pageId = std::string(createPage("Plans").at("id").as_string());
  const auto pageFile = vault / (pageId + ".json");
  // The load comes first so the engine has seen the file before it changes.
  ASSERT_TRUE(call("page.loadPage", {{"vaultPath", vaultPath}, {"pageId", pageId}}).is_object());
  // Without the wait, the outside write could keep the same modification time and go unnoticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a new mtime on coarse clocks
  // A trailing space changes the bytes but keeps the file parseable.
  const std::string outside = readFile(pageFile) + " ";
  writeText(pageFile, outside);

  // The save still succeeds; the version written from outside is kept aside rather than lost.
  EXPECT_EQ(call("page.savePage",
                 {{"vaultPath", vaultPath}, {"pageId", pageId}, {"content", titleContent("ours")}}),
            true);
  const auto copies = call("vault.outsideFiles", {{"vaultPath", vaultPath}}).at("conflictCopies");
  ASSERT_EQ(copies.as_array().size(), 1u);
  EXPECT_EQ(copies.as_array()[0].at("pageId").as_string(), pageId);
  // The copy listed under outsideFiles holds the outside version byte for byte.
  EXPECT_EQ(readFile(vault / std::string(copies.as_array()[0].at("name").as_string())), outside);

  // Saved again on top of its own write: nothing more is kept.
  EXPECT_EQ(call("page.savePage",
                 {{"vaultPath", vaultPath}, {"pageId", pageId}, {"content", titleContent("more")}}),
            true);
  // The file now is the engine's own write, so no second copy is made.
  EXPECT_EQ(
      call("vault.outsideFiles", {{"vaultPath", vaultPath}}).at("conflictCopies").as_array().size(),
      1u);
}

}  // namespace
}  // namespace vantelo::testing
