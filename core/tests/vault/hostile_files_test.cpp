// Files the engine did not write can be anything: too large to read in
// reasonable time and memory, or not files at all (a named pipe would block
// the reader for ever). Each is refused with an error that says why, and
// nothing is written over it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>

#include "vantelo/core/file_limits.hpp"
#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Every test here starts from a created vault.
class HostileFilesTest : public EngineTest {
 protected:
  void SetUp() override { createVault(); }

  // pageId is taken as a JSON value, so callers can pass the id straight from an entry record.
  json::value args(const json::value& pageId) {
    return json::object{{"vaultPath", vaultPath}, {"pageId", pageId}};
  }

  /** Runs `operation`; a call still blocked after five seconds fails the test, then is unblocked.
   */
  json::value withinTime(const std::function<json::value()>& operation,
                         const std::filesystem::path& pipe) {
    // Runs on its own thread, so a read blocked on a named pipe cannot hang the test thread.
    auto done = std::async(std::launch::async, operation);
    // On timeout, opening the pipe for writing without blocking succeeds when a reader has it
    // open. The immediate close then gives that reader end-of-file and frees it, and get() can
    // return.
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the call blocked on " << pipe;
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
    }
    // Waits for the call to end and returns its result, after the pipe was opened if it had
    // blocked.
    return done.get();
  }
};

// For each file kind, a size exactly at its limit is read, while one byte over is refused with a
// log line naming the limit. The file keeps its size either way.
TEST_F(HostileFilesTest, FilesAboveTheirLimitAreRefusedAndKept) {
  struct Case {
    const char* name;
    std::function<std::filesystem::path()> file;
    std::size_t size;
    std::function<json::value()> read;
    json::value refused;  // the read's neutral result
    // Whether the read should give something other than the neutral result.
    bool readable;
  };
  const auto page = createPage("P");
  const auto pageFile = vault / (std::string(page.at("id").as_string()) + ".json");
  const auto loadPage = [&] { return call("page.loadPage", args(page.at("id")).as_object()); };
  const auto loadPages = [&] { return call("vault.loadVaultPages", {{"vaultPath", vaultPath}}); };
  const auto listVaults = [&] { return call("vault.listVaults"); };
  // Page and registry files share kMaxJsonFileBytes, while the manifest has its own
  // kMaxManifestBytes.
  const std::vector<Case> cases{
      {"page file at the limit", [&] { return pageFile; }, core::kMaxJsonFileBytes, loadPage,
       nullptr, true},
      {"page file one byte over", [&] { return pageFile; }, core::kMaxJsonFileBytes + 1, loadPage,
       nullptr, false},
      {"registry one byte over", [&] { return registryPath; }, core::kMaxJsonFileBytes + 1,
       listVaults, json::array(), false},
      {"manifest one byte over", [&] { return manifestPath; }, core::kMaxManifestBytes + 1,
       loadPages, json::array(), false},
  };
  for (const auto& [name, file, size, read, refused, readable] : cases) {
    SCOPED_TRACE(name);
    const auto path = file();
    // The original bytes, written back at the end of the row.
    const auto kept = readFile(path);
    // A valid document padded with spaces to the size; past the limit the
    // file is sparse, since it is refused before a byte is read.
    if (size <= core::kMaxJsonFileBytes) {
      // Trailing spaces leave the JSON document valid, so the at-limit file is rejected only if
      // the size check is wrong. The padding requires the original to be no longer than size.
      writeText(path, kept + std::string(size - kept.size(), ' '));
    } else {
      writeText(path, kept);
      std::filesystem::resize_file(path, size);
    }
    const auto before = std::filesystem::file_size(path);

    const auto result = read();

    // The at-limit page must load (non-null). The oversized files must give their neutral value.
    EXPECT_EQ(result != refused, readable);
    if (!readable) {
      // In the one-over rows size - 1 is the limit itself. For example, a file of
      // kMaxJsonFileBytes + 1 bytes must log "larger than the limit of kMaxJsonFileBytes bytes".
      EXPECT_NE(logText().find("larger than the limit of " + std::to_string(size - 1) + " bytes"),
                std::string::npos)
          << logText();
    }
    EXPECT_EQ(std::filesystem::file_size(path), before) << "nothing written over it";
    writeText(path, kept);
  }
  // A page too large to read is not taken for damaged: a save leaves it alone.
  std::filesystem::resize_file(pageFile, core::kMaxJsonFileBytes + 1);
  // Saving over an oversized page returns false and leaves the file at its size, so content that
  // could not be read is never replaced.
  EXPECT_EQ(
      call("page.savePage",
           {{"vaultPath", vaultPath}, {"pageId", page.at("id")}, {"content", titleContent()}}),
      json::value(false));
  EXPECT_EQ(std::filesystem::file_size(pageFile), core::kMaxJsonFileBytes + 1);
}

// Each watched file is replaced by a FIFO with mode 0600. Every read or save through it must
// return its neutral value within five seconds and log "<path>: not a regular file". The FIFO must
// be left in place.
TEST_F(HostileFilesTest, NamedPipesAndOtherNonFilesAreRefusedWithoutBlocking) {
  const auto page = createPage("P");
  const auto pageFile = vault / (std::string(page.at("id").as_string()) + ".json");
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::function<json::value()> read;
    json::value refused;
  };
  const std::vector<Case> cases{
      {"page file", pageFile,
       [&] { return call("page.loadPage", args(page.at("id")).as_object()); }, nullptr},
      {"page file, saved", pageFile,
       [&] {
         return call(
             "page.savePage",
             {{"vaultPath", vaultPath}, {"pageId", page.at("id")}, {"content", titleContent()}});
       },
       false},
      {"manifest", manifestPath,
       [&] {
         return call("vault.loadVaultPages", {{"vaultPath", vaultPath}});
       },
       json::array()},
      {"manifest, opened", manifestPath,
       [&] {
         return call("vault.openVault", {{"vaultPath", vaultPath}});
       },
       nullptr},
      {"registry", registryPath, [&] { return call("vault.listVaults"); }, json::array()},
  };
  for (const auto& [name, file, read, refused] : cases) {
    SCOPED_TRACE(name);
    const auto kept = readFile(file);
    std::filesystem::remove(file);
    // ASSERT rather than EXPECT: without the pipe the row would test nothing, so the test stops.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);

    EXPECT_EQ(withinTime(read, file), refused);

    // The log line must name the exact file, so the refusal is explained and not silent.
    EXPECT_NE(logText().find(file.string() + ": not a regular file"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_fifo(file)) << "nothing replaced it";
    std::filesystem::remove(file);
    // The pipe is removed and the original written back, so the next row finds a working vault.
    writeText(file, kept);
  }
}

// A link in a vault can lead anywhere, out of the folders the window may
// reach too: the metadata folder, the manifest and page files are refused
// when they are links, wherever they point, and what they point at is kept.
TEST_F(HostileFilesTest, LinkedVaultFilesAreRefusedAndWhatTheyPointAtIsKept) {
  namespace stdfs = std::filesystem;
  // One page whose file, and the vault's metadata folder and manifest, take turns being replaced
  // by links.
  const auto page = createPage("P");
  const std::string id(page.at("id").as_string());
  const auto pageFile = vault / (id + ".json");
  const auto metaDir = manifestPath.parent_path();
  // outside lies beside the vault, while inside lies within it. Links are refused in both
  // directions.
  const auto outside = root / "outside";
  const auto inside = vault / "inside";
  const std::string goodPage = readFile(pageFile);
  const std::string goodManifest = readFile(manifestPath);
  struct Case {
    const char* name;
    stdfs::path link;
    stdfs::path target;  // a file or folder made first, under `outside` or `inside`; empty: none
    bool pageLink;       // whether the link stands for the page file (else the vault's metadata)
  };
  // Four link shapes for each of the three files: to a file or folder outside the vault, to one
  // inside it, dangling, and pointing to itself.
  const std::vector<Case> cases{
      {"page file to a file outside", pageFile, outside / "page.json", true},
      {"page file to a file inside the vault", pageFile, inside / "page.json", true},
      {"page file dangling", pageFile, {}, true},
      {"page file a loop", pageFile, pageFile, true},
      {"metadata folder to a folder outside", metaDir, outside / "meta", false},
      {"metadata folder to a folder inside the vault", metaDir, inside / "meta", false},
      {"metadata folder dangling", metaDir, {}, false},
      {"metadata folder a loop", metaDir, metaDir, false},
      {"manifest to a file outside", manifestPath, outside / "vault.json", false},
      {"manifest to a file inside the vault", manifestPath, inside / "vault.json", false},
      {"manifest dangling", manifestPath, {}, false},
      {"manifest a loop", manifestPath, manifestPath, false},
  };
  // Maps every path under outside and inside to its bytes, or to "<dir>" for folders. Any file
  // written, changed or created there shows up as a difference.
  const auto snapshot = [&] {
    std::map<std::string, std::string> found;
    for (const auto& folder : {outside, inside}) {
      if (!stdfs::exists(folder)) continue;
      for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
        found[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path()) : "<dir>";
      }
    }
    return found;
  };
  for (const auto& [name, link, target, pageLink] : cases) {
    SCOPED_TRACE(name);
    // Each row rebuilds the vault from the saved copies. writeText recreates the metadata folder
    // that remove_all deleted.
    stdfs::remove_all(outside);
    stdfs::remove_all(inside);
    stdfs::remove_all(metaDir);
    writeText(manifestPath, goodManifest);
    writeText(pageFile, goodPage);
    // Never created. A dangling link points here, and the path must still not exist afterwards.
    const stdfs::path dangling = outside / "gone";
    // Skipped for dangling links (no target) and loops (target equals link). A linked metadata
    // folder is given a working copy of the manifest, so the link would lead to a vault that looks
    // valid.
    if (!target.empty() && target != link) {
      if (link == metaDir) {
        writeText(target / "vault.json", goodManifest);
      } else {
        writeText(target, pageLink ? goodPage : goodManifest);
      }
    }
    // Removes the real file or folder first, so the link takes its exact place.
    stdfs::remove_all(link);
    stdfs::create_symlink(target.empty() ? dangling : target, link);
    const auto before = snapshot();
    const auto at = [&](json::object extra = {}) {
      extra["vaultPath"] = vaultPath;
      return extra;
    };

    // Loading and saving the page fail in every row, including the rows where the link is the
    // metadata folder or manifest rather than the page file.
    EXPECT_TRUE(call("page.loadPage", at({{"pageId", id}})).is_null());
    EXPECT_EQ(call("page.savePage", at({{"pageId", id}, {"content", titleContent("new")}})),
              json::value(false));
    // A new page gets its own file and works while only the old page file is a link. It is refused
    // whenever the manifest or its folder is a link.
    const auto created =
        call("page.createPage", at({{"title", "New"}, {"options", {{"content", titleContent()}}}}));
    EXPECT_EQ(created.is_null(), !pageLink);
    if (!pageLink) {
      // With the vault's metadata linked, even deleteVaultData returns false, so nothing behind
      // the link is removed.
      EXPECT_TRUE(call("vault.openVault", at()).is_null());
      EXPECT_EQ(call("vault.loadVaultPages", at()), json::array());
      EXPECT_EQ(call("vault.deleteVaultData", at()), json::value(false));
    }

    EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(link))) << "the link itself stays";
    EXPECT_EQ(snapshot(), before) << "what it points at is unchanged";
    EXPECT_FALSE(stdfs::exists(dangling)) << "nothing is made where a dangling link points";
    // The log must name the link path, so the user learns which link was refused.
    EXPECT_NE(logText().find("through the link " + link.string()), std::string::npos) << logText();
    // Deletes the page made in this row, so later rows start with only the one page.
    if (pageLink && created.is_object()) {
      call("page.deletePage", at({{"pageId", created.at("pageRef").at("id")}}));
    }
  }
}

// Files that appear in a vault (found pages, conflict copies, a page replaced
// under the engine) come from other programs: one that is a link is never
// followed, so what it points at reaches no reply and no file of the vault.
TEST_F(HostileFilesTest, LinkedFilesFromOutsideAreNeverReadIntoTheVault) {
  namespace stdfs = std::filesystem;
  // Used as the title of the page outside the vault. Finding this text in a reply or a vault file
  // means a link was followed.
  const std::string secret = "kept-outside-the-vault";
  const auto outsidePage = root / "outside" / "page.json";
  // The id of a page file that lies in the vault but has no manifest entry.
  const std::string foundId = "0badc0de-0000-4000-8000-000000000001";
  const auto page = createPage("P");
  const std::string id(page.at("id").as_string());
  // Shows the page loads before any link is placed, so each later refusal comes from the link.
  ASSERT_TRUE(call("page.loadPage", args(json::value(id)).as_object()).is_object());
  const std::string goodPage = readFile(vault / (id + ".json"));
  struct Case {
    const char* name;
    stdfs::path link;
    std::function<json::value()> run;
  };
  const auto at = [&](json::object extra) {
    extra["vaultPath"] = vaultPath;
    return extra;
  };
  // Names passed to readConflictCopy: one beside the page file, one in the metadata folder beside
  // the manifest.
  const std::string pageCopy = id + ".sync-conflict-20260101-000000-ABCDEFG.json";
  const std::string manifestCopy = "vault.sync-conflict-20260101-000000-ABCDEFG.json";
  const std::vector<Case> cases{
      {"a found page listed", vault / (foundId + ".json"),
       [&] { return call("vault.outsideFiles", at({})); }},
      {"a found page added", vault / (foundId + ".json"),
       [&] {
         return call("vault.adoptFoundPage", at({{"pageId", foundId}}));
       }},
      {"a page's conflict copy read", vault / pageCopy,
       [&] {
         return call("vault.readConflictCopy", at({{"name", pageCopy}}));
       }},
      {"the manifest's conflict copy read", manifestPath.parent_path() / manifestCopy,
       [&] {
         return call("vault.readConflictCopy", at({{"name", manifestCopy}}));
       }},
      {"a page replaced by a link under a save", vault / (id + ".json"),
       [&] {
         return call("page.savePage", at({{"pageId", id}, {"content", titleContent("ours")}}));
       }},
  };
  // Skips links and anything that is not a regular file, so the test's own link, which reads
  // through to the secret, is not counted.
  const auto vaultFilesHolding = [&](const std::string& text) {
    std::vector<std::string> holding;
    for (const auto& entry : stdfs::recursive_directory_iterator(vault)) {
      if (entry.is_symlink() || !entry.is_regular_file()) continue;
      if (readFile(entry.path()).find(text) != std::string::npos) {
        holding.push_back(entry.path().string());
      }
    }
    return holding;
  };
  for (const auto& [name, link, run] : cases) {
    SCOPED_TRACE(name);
    // A complete page document with foundId. It is valid enough to be adopted or read if the
    // engine followed the link.
    writeText(outsidePage, R"({"version":"1.0.0","page":{"id":")" + foundId + R"(","title":")" +
                               secret + R"(","content":{}}})");
    // The link takes the place of whatever was there. In the save row that is the page's own file.
    stdfs::remove(link);
    stdfs::create_symlink(outsidePage, link);

    const auto result = run();

    // Compact serialization of the reply, searched for the secret.
    EXPECT_EQ(vantelo::json::stringify(result, 0).find(secret), std::string::npos);
    EXPECT_EQ(vaultFilesHolding(secret), std::vector<std::string>());
    stdfs::remove(link);
    // The page file is written back after the link goes, for the next row.
    writeText(vault / (id + ".json"), goodPage);
    // Removes files in the vault's top folder whose name contains ".conflict-", so nothing such a
    // call left behind carries into the next row.
    for (const auto& entry : stdfs::directory_iterator(vault)) {
      if (entry.path().filename().string().find(".conflict-") != std::string::npos) {
        stdfs::remove(entry.path());
      }
    }
  }
}

}  // namespace
}  // namespace vantelo::testing
