#include "bridge/close_down.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "support/temp_folder.hpp"
#include "vantelo/fs/posix_file_system.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::bridge {
namespace {

using namespace std::chrono_literals;
namespace stdfs = std::filesystem;

// A call stuck on the disk (a slow network folder, a pipe) must not keep
// the process from ending, and must not keep acknowledged changes in memory.
TEST(CloseDown, AStuckCallDelaysTheEndOnlyByTheLimitAndDeferredChangesReachTheDisk) {
  testing::TempFolder home;
  const auto vault = home / "Notes";
  stdfs::create_directories(vault);
  // Deferred writes that would never happen on their own within the test.
  core::EngineCommands engine({home / "appData", {home.path()}, 1h}, fs::makePosixFileSystem());
  const auto run = [&](std::string_view name, boost::json::object args) {
    args["vaultPath"] = vault.native();
    return engine.run(name, args, [](std::string_view) {});
  };
  ASSERT_TRUE(run("vault.createVault", {{"name", "Notes"}}).is_object());
  const auto page =
      run("page.createPage",
          {{"title", "Draft"}, {"options", {{"content", {{"element", "div"}, {"id", "root"}}}}}});
  const auto pageId = page.at("pageRef").at("id");
  ASSERT_TRUE(run("vault.movePageToTrash", {{"pageId", pageId}}).is_object());

  WorkerPool pool(2);
  std::promise<void> release;
  pool.submit({}, [stuck = release.get_future().share()] { stuck.wait(); });

  auto finished = std::async(std::launch::async, [&] { return finishWork(pool, engine, 300ms); });
  if (finished.wait_for(10s) != std::future_status::ready) {
    release.set_value();
    FAIL() << "the close path waited for the stuck call";
  }
  EXPECT_FALSE(finished.get());
  const auto manifest = json::parse(testing::readFile(vault / ".vantelo/vault.json"));
  ASSERT_EQ(manifest.at("trash").as_array().size(), 1u);
  EXPECT_EQ(manifest.at("trash").at(0).at("originalData").at("id"), pageId);

  release.set_value();
  EXPECT_TRUE(finishWork(pool, engine, 10s));
}

}  // namespace
}  // namespace vantelo::bridge
