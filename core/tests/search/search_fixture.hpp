/*
 * Sets up each search test over a temporary folder holding the vault, the app data and the search
 * index, with a search service whose log lines are kept in `logs`, a history store, and an engine
 * whose page changes feed that service. Tests drive the engine through call(), which adds the
 * vault path to every command. They read results through query(), which first waits for the
 * service to go idle, so every earlier command has been indexed. stop() and start() let a test
 * tear the pair down and rebuild it over the same folders.
 */
#pragma once
// An engine over a fresh vault with the search service listening to it, as
// the host wires them: pages are created and changed through engine commands
// and found through the service once its indexing thread has caught up.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"
#include "vantelo/core/engine_commands.hpp"
#include "vantelo/core/history_store.hpp"
#include "vantelo/core/search_service.hpp"
#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::testing {

namespace json = boost::json;

/** A content tree with one text block per entry of `texts`. */
inline json::object textContent(const std::vector<std::string>& texts) {
  // Block ids come out as "b0", "b1" and so on, because each id is taken from the array size
  // before its block is pushed.
  json::array blocks;
  for (const auto& text : texts) {
    json::object block;
    block["element"] = "p";
    block["id"] = "b" + std::to_string(blocks.size());
    // Every block carries the same class name, so tests can check that props are never indexed.
    block["props"] = json::object{{"className", "text-base"}};
    block["data"] = json::object{{"content", text}};
    blocks.push_back(std::move(block));
  }
  json::object root;
  root["element"] = "div";
  root["id"] = "root";
  root["children"] = std::move(blocks);
  return root;
}

class SearchTest : public ::testing::Test {
 protected:
  TempFolder root;
  // The index folder sits under the temporary root, outside vaultPath, so tests can check that
  // nothing of the index lands in the vault.
  const std::filesystem::path indexFolder = root / "cache" / "search";
  const std::string vaultPath = (root / "vault").string();
  std::shared_ptr<fs::FileSystem> files = fs::makePosixFileSystem();
  std::shared_ptr<core::SearchService> search;
  std::shared_ptr<core::EngineCommands> engine;
  std::shared_ptr<core::HistoryStore> history;
  // Filled by the service's log callback, and kept across stop() and start() because the fixture
  // owns it.
  std::vector<std::string> logs;

  void SetUp() override { start(); }
  void TearDown() override { stop(); }

  void start() {
    search = std::make_shared<core::SearchService>(
        indexFolder, files, [this](std::string_view line) { logs.emplace_back(line); });
    core::EngineConfig config;
    config.appDataDir = root / "appdata";
    config.pageChanges = core::pageChangesFor(search);
    core::HistoryStoreOptions historyOptions;
    historyOptions.folder = root / "appdata" / "history";
    historyOptions.saveGap = std::chrono::milliseconds(0);
    history = std::make_shared<core::HistoryStore>(std::move(historyOptions));
    config.history = history;
    engine = std::make_shared<core::EngineCommands>(config, files);
    // Attaching needs the finished engine, so it comes after the engine is built, while the
    // page-change hook is set in the config beforehand.
    search->attach(engine);
  }

  void stop() {
    // Waits for pending indexing before anything is released, so work already queued completes
    // before the engine and then the service are dropped.
    search->waitIdle();
    engine.reset();
    search.reset();
  }

  json::value call(std::string_view name, json::object args) {
    args["vaultPath"] = vaultPath;
    // Any key named vaultPath in the given args is overwritten. Progress messages from the command
    // are discarded.
    return engine->run(name, args, [](std::string_view) {});
  }

  void createVault() { call("vault.createVault", {{"name", "Notes"}}); }

  std::string createPage(std::string_view title, const std::vector<std::string>& texts,
                         json::object options = {}) {
    options["content"] = textContent(texts);
    const auto created = call("page.createPage", {{"title", title}, {"options", options}});
    // Returns the new page's id, read from pageRef.id in the command's reply.
    return std::string(created.at("pageRef").at("id").as_string());
  }

  void savePage(const std::string& pageId, const std::vector<std::string>& texts) {
    ASSERT_TRUE(
        call("page.savePage", {{"pageId", pageId}, {"content", textContent(texts)}}).as_bool());
  }

  json::object query(std::string_view text, std::size_t limit = 50) {
    // Without this wait a query could run before the indexing thread has taken in the latest
    // command.
    search->waitIdle();
    return search->query({vaultPath, std::string(text), limit, std::nullopt, {}}).as_object();
  }

  std::vector<std::string> foundIds(std::string_view text, std::size_t limit = 50) {
    std::vector<std::string> ids;
    const auto reply = query(text, limit);
    for (const auto& result : reply.at("results").as_array()) {
      ids.emplace_back(result.at("pageId").as_string());
    }
    return ids;
  }

  bool finds(std::string_view text, const std::string& pageId, std::size_t limit = 50) {
    const auto ids = foundIds(text, limit);
    return std::find(ids.begin(), ids.end(), pageId) != ids.end();
  }
};

}  // namespace vantelo::testing
