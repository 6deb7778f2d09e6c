#pragma once
// A vault engine over a fresh temporary folder and the fault-injecting file
// system, called the way the host calls it: command name, record of named
// arguments, log lines collected.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/faulty_file_system.hpp"
#include "support/temp_folder.hpp"
#include "vantelo/core/engine_commands.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::testing {

namespace json = boost::json;

inline void writeText(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  writeFile(path, text);
}

inline json::value readJson(const std::filesystem::path& path) {
  return vantelo::json::parse(readFile(path));
}

/** A content tree with one title input, like the interface's default page content. */
inline json::object titleContent(std::string_view title = "") {
  return json::parse(R"({"element":"div","id":"root","style":{"className":"flex flex-col gap-1"},
    "children":[{"element":"input","id":"title","data":{"content":")" +
                     std::string(title) + R"(","level":1}}]})")
      .as_object();
}

class EngineTest : public ::testing::Test {
 protected:
  TempFolder root;
  const std::filesystem::path appData = root / "appdata";
  const std::filesystem::path home = root / "home";
  const std::filesystem::path vault = root / "vault";
  const std::string vaultPath = vault.string();
  const std::filesystem::path manifestPath = vault / ".vantelo" / "vault.json";
  const std::filesystem::path registryPath = appData / "vaults.json";
  std::shared_ptr<fs::testing::FaultyFileSystem> files =
      std::make_shared<fs::testing::FaultyFileSystem>();
  core::EngineCommands engine{core::EngineConfig{appData, {home, root.path() / "documents"}},
                              files};

  json::value call(std::string_view name, json::object args = {}) {
    return engine.run(name, args, [this](std::string_view line) {
      std::lock_guard guard(logMutex_);
      logs_.emplace_back(line);
    });
  }

  /** Every log line so far, each on its own line. */
  std::string logText() {
    std::lock_guard guard(logMutex_);
    std::string text;
    for (const auto& line : logs_) text += line + "\n";
    return text;
  }

  json::object createVault(std::string_view name = "Notes") {
    return call("vault.createVault", {{"vaultPath", vaultPath}, {"name", name}}).as_object();
  }

  /** Creates a page with the given options (content defaults to a title input); returns its entry.
   */
  json::object createPage(std::string_view title, json::object options = {}) {
    if (!options.contains("content")) options["content"] = titleContent();
    const auto created =
        call("page.createPage", {{"vaultPath", vaultPath}, {"title", title}, {"options", options}});
    return created.at("pageRef").as_object();
  }

  json::object createFolder(std::string_view name, json::object options = {}) {
    return call("page.createFolder",
                {{"vaultPath", vaultPath}, {"name", name}, {"options", options}})
        .as_object();
  }

  json::object manifest() { return readJson(manifestPath).as_object(); }

  std::vector<std::string> idsOf(const json::value& list) {
    std::vector<std::string> ids;
    for (const auto& entry : list.as_array()) ids.emplace_back(entry.at("id").as_string());
    return ids;
  }

  std::vector<std::string> keysOf(const json::value& record) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.as_object()) keys.emplace_back(key);
    return keys;
  }

 private:
  std::mutex logMutex_;
  std::vector<std::string> logs_;
};

}  // namespace vantelo::testing
