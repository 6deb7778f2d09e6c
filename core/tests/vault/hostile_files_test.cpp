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

#include "vantelo/core/file_limits.hpp"
#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

class HostileFilesTest : public EngineTest {
 protected:
  void SetUp() override { createVault(); }

  json::value args(const json::value& pageId) {
    return json::object{{"vaultPath", vaultPath}, {"pageId", pageId}};
  }

  /** Runs `operation`; a call still blocked after five seconds fails the test, then is unblocked.
   */
  json::value withinTime(const std::function<json::value()>& operation,
                         const std::filesystem::path& pipe) {
    auto done = std::async(std::launch::async, operation);
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the call blocked on " << pipe;
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
    }
    return done.get();
  }
};

TEST_F(HostileFilesTest, FilesAboveTheirLimitAreRefusedAndKept) {
  struct Case {
    const char* name;
    std::function<std::filesystem::path()> file;
    std::size_t size;
    std::function<json::value()> read;
    json::value refused;  // the read's neutral result
    bool readable;
  };
  const auto page = createPage("P");
  const auto pageFile = vault / (std::string(page.at("id").as_string()) + ".json");
  const auto loadPage = [&] { return call("page.loadPage", args(page.at("id")).as_object()); };
  const auto loadPages = [&] { return call("vault.loadVaultPages", {{"vaultPath", vaultPath}}); };
  const auto listVaults = [&] { return call("vault.listVaults"); };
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
    const auto kept = readFile(path);
    // A valid document padded with spaces to the size; past the limit the
    // file is sparse, since it is refused before a byte is read.
    if (size <= core::kMaxJsonFileBytes) {
      writeText(path, kept + std::string(size - kept.size(), ' '));
    } else {
      writeText(path, kept);
      std::filesystem::resize_file(path, size);
    }
    const auto before = std::filesystem::file_size(path);

    const auto result = read();

    EXPECT_EQ(result != refused, readable);
    if (!readable) {
      EXPECT_NE(logText().find("larger than the limit of " + std::to_string(size - 1) + " bytes"),
                std::string::npos)
          << logText();
    }
    EXPECT_EQ(std::filesystem::file_size(path), before) << "nothing written over it";
    writeText(path, kept);
  }
  // A page too large to read is not taken for damaged: a save leaves it alone.
  std::filesystem::resize_file(pageFile, core::kMaxJsonFileBytes + 1);
  EXPECT_EQ(
      call("page.savePage",
           {{"vaultPath", vaultPath}, {"pageId", page.at("id")}, {"content", titleContent()}}),
      json::value(false));
  EXPECT_EQ(std::filesystem::file_size(pageFile), core::kMaxJsonFileBytes + 1);
}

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
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);

    EXPECT_EQ(withinTime(read, file), refused);

    EXPECT_NE(logText().find(file.string() + ": not a regular file"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_fifo(file)) << "nothing replaced it";
    std::filesystem::remove(file);
    writeText(file, kept);
  }
}

}  // namespace
}  // namespace vantelo::testing
