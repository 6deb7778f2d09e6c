// Power cuts during a random mix of vault operations: the fault-injecting file
// system stops at a random system call and drops everything not yet synced.
// Afterwards a fresh engine must read back exactly what was acknowledged
// before the operation that was cut, or that operation's whole result; every
// listed page's file must parse.

#include <cstdlib>
#include <random>
#include <string>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

class PowerCutTest : public EngineTest {
 protected:
  std::mt19937 random{seed()};

  static unsigned seed() {
    const char* given = std::getenv("VANTELO_POWER_CUT_SEED");
    return given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261215u;
  }

  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  }

  /** The lists of the manifest as `engine` holds them. */
  static json::object listsOf(core::EngineCommands& source, const std::string& path) {
    const core::LogSink quiet = [](std::string_view) {};
    const json::object args{{"vaultPath", path}};
    json::object lists;
    for (const auto* name :
         {"vault.loadVaultPages", "vault.loadVaultFolders", "vault.loadVaultTrash"}) {
      lists[name] = source.run(name, args, quiet);
    }
    return lists;
  }

  /** One operation of the mix, chosen from what the vault holds now. */
  void runOne(const std::string& path, const json::object& lists, int version) {
    const auto& pages = lists.at("vault.loadVaultPages").as_array();
    const auto& folders = lists.at("vault.loadVaultFolders").as_array();
    const auto& trash = lists.at("vault.loadVaultTrash").as_array();
    const json::object at{{"vaultPath", path}};
    auto with = [&](json::object extra) {
      for (const auto& [key, value] : at) extra[key] = value;
      return extra;
    };
    const auto idOf = [](const json::value& entry) { return entry.at("id"); };
    switch (pick(8)) {
      case 0:
        call("page.createPage", with({{"title", "P" + std::to_string(version)},
                                      {"options", {{"content", titleContent()}}}}));
        return;
      case 1:
        call("page.createFolder", with({{"name", "F" + std::to_string(version)}}));
        return;
      case 2:
        if (pages.empty()) return;
        call("page.savePage", with({{"pageId", idOf(pages.at(pick(pages.size())))},
                                    {"content", titleContent("v" + std::to_string(version))}}));
        return;
      case 3: {
        if (pages.empty()) return;
        auto page = pages.at(pick(pages.size())).as_object();
        page["title"] = "T" + std::to_string(version);
        if (!folders.empty()) page["parentId"] = idOf(folders.at(pick(folders.size())));
        call("vault.savePageReference", with({{"page", page}}));
        return;
      }
      case 4:
        if (pages.empty()) return;
        call("vault.movePageToTrash", with({{"pageId", idOf(pages.at(pick(pages.size())))}}));
        return;
      case 5:
        if (folders.empty()) return;
        call("vault.moveFolderToTrash",
             with({{"folderId", idOf(folders.at(pick(folders.size())))}}));
        return;
      case 6:
        if (trash.empty()) return;
        call("vault.restoreFromTrash", with({{"itemId", idOf(trash.at(pick(trash.size())))}}));
        return;
      default:
        if (trash.empty()) return;
        call("vault.permanentlyDeleteTrashItem",
             with({{"itemId", idOf(trash.at(pick(trash.size())))}}));
        return;
    }
  }
};

TEST_F(PowerCutTest, AFreshStartFindsWhatWasAcknowledgedOrTheCutOperationWhole) {
  const core::LogSink quiet = [](std::string_view) {};
  // `make stress` asks for many more trials.
  const char* asked = std::getenv("VANTELO_POWER_CUT_TRIALS");
  const int trials = asked != nullptr ? std::atoi(asked) : 60;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Each trial has its own vault, so no state carries over from the last cut.
    const auto path = (root / ("vault-" + std::to_string(trial))).string();
    call("vault.createVault", {{"vaultPath", path}, {"name", "Cut"}});
    int version = 0;
    const auto operations = 2 + pick(12);
    for (std::size_t step = 0; step < operations; ++step)
      runOne(path, listsOf(engine, path), ++version);

    const auto before = listsOf(engine, path);
    const auto cut = 1 + pick(24);
    const auto stepsBefore = files->stepsTaken();
    files->crashAfter(cut);
    runOne(path, before, ++version);
    const bool finishedBeforeTheCut = files->stepsTaken() - stepsBefore < cut;
    const auto after = listsOf(engine, path);
    files->restartAfterCrash();
    files->clearFaults();

    core::EngineCommands fresh{core::EngineConfig{appData, {home}}, files};
    const auto onDisk = listsOf(fresh, path);
    if (finishedBeforeTheCut) {
      EXPECT_EQ(onDisk, after) << "an acknowledged change was lost";
    } else {
      EXPECT_TRUE(onDisk == before || onDisk == after)
          << "the cut operation is half done: " << json::serialize(onDisk);
    }
    for (const auto& page : onDisk.at("vault.loadVaultPages").as_array()) {
      const auto loaded =
          fresh.run("page.loadPage", {{"vaultPath", path}, {"pageId", page.at("id")}}, quiet);
      EXPECT_TRUE(loaded.is_object()) << "page file of " << page.at("id") << " is unreadable";
    }
  }
}

}  // namespace
}  // namespace vantelo::testing
