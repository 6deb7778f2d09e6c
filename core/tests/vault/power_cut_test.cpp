// Power cuts during a random mix of vault operations: the fault-injecting file
// system stops at a random system call and drops everything not yet synced.
// Afterwards a fresh engine must read back exactly what was acknowledged
// before the operation that was cut, or that operation's whole result; every
// listed page's file must parse. The same holds with the manifest's journal,
// for cuts in an append and in the write-out that empties the journal.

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

  /**
   * The lists with every time stamp and trash item id left out (and, for
   * operations that create entries, every id): two runs differ there.
   */
  static json::value withoutTimes(const json::value& value, bool withoutIds = false) {
    if (value.is_array()) {
      json::array copy;
      for (const auto& item : value.as_array()) copy.push_back(withoutTimes(item, withoutIds));
      return copy;
    }
    if (!value.is_object()) return value;
    json::object copy;
    for (const auto& [key, field] : value.as_object()) {
      if (key == "createdAt" || key == "updatedAt" || key == "deletedAt") continue;
      if (key == "id" && value.as_object().contains("originalData")) continue;
      if (withoutIds && (key == "id" || key == "filename")) continue;
      copy[key] = withoutTimes(field, withoutIds);
    }
    return copy;
  }

  using Operation = std::pair<std::string, json::object>;

  /** One operation of the mix, chosen from what the vault holds now; no name when none fits. */
  Operation choose(const std::string& path, const json::object& lists, int version) {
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
        return {"page.createPage", with({{"title", "P" + std::to_string(version)},
                                         {"options", {{"content", titleContent()}}}})};
      case 1:
        return {"page.createFolder", with({{"name", "F" + std::to_string(version)}})};
      case 2:
        if (pages.empty()) return {};
        return {"page.savePage", with({{"pageId", idOf(pages.at(pick(pages.size())))},
                                       {"content", titleContent("v" + std::to_string(version))}})};
      case 3: {
        if (pages.empty()) return {};
        auto page = pages.at(pick(pages.size())).as_object();
        page["title"] = "T" + std::to_string(version);
        if (!folders.empty()) page["parentId"] = idOf(folders.at(pick(folders.size())));
        return {"vault.savePageReference", with({{"page", page}})};
      }
      case 4:
        if (pages.empty()) return {};
        return {"vault.movePageToTrash", with({{"pageId", idOf(pages.at(pick(pages.size())))}})};
      case 5:
        if (folders.empty()) return {};
        return {"vault.moveFolderToTrash",
                with({{"folderId", idOf(folders.at(pick(folders.size())))}})};
      case 6:
        if (trash.empty()) return {};
        return {"vault.restoreFromTrash", with({{"itemId", idOf(trash.at(pick(trash.size())))}})};
      default:
        if (trash.empty()) return {};
        return {"vault.permanentlyDeleteTrashItem",
                with({{"itemId", idOf(trash.at(pick(trash.size())))}})};
    }
  }

  enum class Writes { whole, journaled };
  enum class Cut { operation, writeOut };

  core::EngineConfig configFor(Writes writes) const {
    return core::EngineConfig{appData,
                              {home},
                              writes == Writes::journaled ? std::chrono::milliseconds(3600000)
                                                          : std::chrono::milliseconds(0)};
  }

  void runTrials(Writes writes, Cut cutAt) {
    const core::LogSink quiet = [](std::string_view) {};
    // `make stress` asks for many more trials.
    const char* asked = std::getenv("VANTELO_POWER_CUT_TRIALS");
    const int trials = asked != nullptr ? std::atoi(asked) : 60;
    for (int trial = 0; trial < trials; ++trial) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      // Each trial has its own vault and engine, so no state carries over from the last cut.
      const auto path = (root / ("vault-" + std::to_string(trial))).string();
      core::EngineCommands subject{configFor(writes), files};
      subject.run("vault.createVault", {{"vaultPath", path}, {"name", "Cut"}}, quiet);
      int version = 0;
      const auto operations = 2 + pick(12);
      for (std::size_t step = 0; step < operations; ++step) {
        const auto [name, args] = choose(path, listsOf(subject, path), ++version);
        if (!name.empty()) subject.run(name, args, quiet);
      }

      const auto before = listsOf(subject, path);
      auto [name, args] = cutAt == Cut::writeOut ? Operation{} : choose(path, before, ++version);
      if (cutAt == Cut::operation && name.empty()) continue;
      // A twin of the vault shows the operation's whole result.
      const auto twin = path + "-twin";
      std::filesystem::copy(path, twin, std::filesystem::copy_options::recursive);

      const auto cut = 1 + pick(24);
      const auto stepsBefore = files->stepsTaken();
      files->crashAfter(cut);
      if (cutAt == Cut::writeOut) {
        subject.flush();
      } else {
        subject.run(name, args, quiet);
      }
      const bool finishedBeforeTheCut = files->stepsTaken() - stepsBefore < cut;
      const auto after = listsOf(subject, path);
      files->restartAfterCrash();
      files->clearFaults();

      core::EngineCommands fresh{core::EngineConfig{appData, {home}}, files};
      const auto onDisk = listsOf(fresh, path);
      if (cutAt == Cut::writeOut) {
        // A page entry's new updatedAt alone waits without a record: it may go.
        EXPECT_EQ(withoutTimes(onDisk), withoutTimes(before))
            << "an acknowledged change was lost.\non disk: " << json::serialize(onDisk)
            << "\nacknowledged: " << json::serialize(before);
      } else if (finishedBeforeTheCut) {
        EXPECT_EQ(onDisk, after) << "an acknowledged change was lost";
      } else {
        args["vaultPath"] = twin;
        core::EngineCommands twinEngine{core::EngineConfig{appData, {home}}, files};
        twinEngine.run(name, args, quiet);
        const bool creates = name == "page.createPage" || name == "page.createFolder";
        const auto done = withoutTimes(listsOf(twinEngine, twin), creates);
        EXPECT_TRUE(onDisk == before || withoutTimes(onDisk, creates) == done)
            << name << " is half done.\non disk: " << json::serialize(onDisk)
            << "\nbefore: " << json::serialize(before) << "\ndone: " << json::serialize(done);
      }
      for (const auto& page : onDisk.at("vault.loadVaultPages").as_array()) {
        const auto loaded =
            fresh.run("page.loadPage", {{"vaultPath", path}, {"pageId", page.at("id")}}, quiet);
        EXPECT_TRUE(loaded.is_object()) << "page file of " << page.at("id") << " is unreadable";
      }
    }
  }
};

TEST_F(PowerCutTest, AFreshStartFindsWhatWasAcknowledgedOrTheCutOperationWhole) {
  runTrials(Writes::whole, Cut::operation);
}

// With the journal every change is one synced append; the manifest follows
// only at the write-out, here never on its own.
TEST_F(PowerCutTest, ACutAppendToTheJournalLosesNothingAcknowledged) {
  runTrials(Writes::journaled, Cut::operation);
}

// The write-out replaces the manifest, then the journal: a cut anywhere in
// either leaves every acknowledged change readable.
TEST_F(PowerCutTest, ACutWriteOutOrTrimOfTheJournalLosesNothingAcknowledged) {
  runTrials(Writes::journaled, Cut::writeOut);
}

}  // namespace
}  // namespace vantelo::testing
