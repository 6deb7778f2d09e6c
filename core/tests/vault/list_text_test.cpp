// The page, folder and trash lists as text (runText) are kept between calls
// while the manifest stays the same, and never outlive a change: whatever
// changed the manifest, in memory or on disk, written at once or deferred or
// failed, the next text is the list run() answers with.

#include <chrono>
#include <functional>
#include <optional>

#include "vantelo/json/json.hpp"
#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

using namespace std::chrono_literals;

// The three list commands whose text the tests read through runText.
constexpr std::string_view kListCommands[] = {"vault.loadVaultPages", "vault.loadVaultFolders",
                                              "vault.loadVaultTrash"};

class ListTextTest : public EngineTest {
 protected:
  // Two pages and a folder make every list non-empty. `page` keeps the first page's entry for the
  // changes below.
  void SetUp() override {
    createVault();
    page = createPage("First");
    createPage("Second");
    createFolder("Folder");
    // Deferred changes wait in memory for the whole test unless flushed.
    deferring.emplace(core::EngineConfig{appData, {home}, 1h}, files);
  }

  json::object args() { return {{"vaultPath", vaultPath}}; }

  // Returns the shared serialised list. For a command without a text result it returns nullptr.
  std::shared_ptr<const std::string> text(std::string_view name) {
    return deferring->runText(name, args(), [](std::string_view) {});
  }
  std::string answer(std::string_view name) {
    // Serialises with indent 0, so the compact form can be compared with runText's text.
    return vantelo::json::stringify(deferring->run(name, args(), [](std::string_view) {}), 0);
  }
  // Adds vaultPath to the given arguments and runs the command on the deferring engine, where
  // manifest writes can wait.
  json::value callDeferring(std::string_view name, json::object extra) {
    extra["vaultPath"] = vaultPath;
    return deferring->run(name, extra, [](std::string_view) {});
  }

  json::object page;
  // Held in an optional so it can be built in SetUp, after the vault exists, with a one-hour
  // deferral.
  std::optional<core::EngineCommands> deferring;
};

TEST_F(ListTextTest, AnUnchangedManifestIsSerialisedOnce) {
  for (const auto name : kListCommands) {
    const auto first = text(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, answer(name)) << name;
    // A second call with the manifest unchanged returns the same pointer, so the text was not
    // serialised again.
    EXPECT_EQ(text(name).get(), first.get()) << name;
  }
  EXPECT_TRUE(deferring->hasTextResult("vault.loadVaultPages"));
  EXPECT_FALSE(deferring->hasTextResult("vault.loadVaultInfo"));
  // loadVaultInfo has no text form, so runText answers with nullptr instead of text.
  EXPECT_EQ(deferring->runText("vault.loadVaultInfo", args(), [](std::string_view) {}), nullptr);
}

TEST_F(ListTextTest, NoTextOutlivesAChangeOfTheManifest) {
  const auto pageId = std::string(page.at("id").as_string());
  // The changes run in order on one engine, each after all three texts have just been cached.
  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"a change written at once",
       [&] {
         auto renamed = page;
         renamed["title"] = "Renamed";
         ASSERT_EQ(callDeferring("vault.savePageReference", {{"page", renamed}}), true);
       }},
      {"a new updatedAt, which waits",
       [&] {
         auto restamped = page;
         restamped["title"] = "Renamed";
         restamped["updatedAt"] = "2031-01-01T00:00:00.000Z";
         ASSERT_EQ(callDeferring("vault.savePageReference", {{"page", restamped}}), true);
       }},
      {"a move into the trash, which waits",
       [&] {
         // A successful move into the trash answers with an object.
         ASSERT_TRUE(callDeferring("vault.movePageToTrash", {{"pageId", pageId}}).is_object());
       }},
      {"a change on disk by another program",
       [&] {
         // Flushing first puts the earlier deferred changes on disk before the file is overwritten
         // by hand with empty folder and page lists.
         deferring->flush();
         auto disk = manifest();
         disk["folders"].as_array().clear();
         disk["pages"].as_array().clear();
         writeText(manifestPath, vantelo::json::stringify(disk, 2));
       }},
      {"a change whose write failed",
       [&] {
         // Journal writes fail from the first one and the rename onto the manifest fails, so
         // createFolder answers with null. The faults are cleared before the lists are read again.
         files->failWritesAfter(0, manifestPath.parent_path() / "vault.journal");
         files->failRenames(manifestPath);
         EXPECT_TRUE(callDeferring("page.createFolder", {{"name", "Lost"}}).is_null());
         files->clearFaults();
       }},
  };
  // For each change, all three texts are cached first, then the change is made, and every text
  // must then equal what run() answers.
  for (const auto& [what, change] : changes) {
    for (const auto name : kListCommands) text(name);
    change();
    for (const auto name : kListCommands)
      EXPECT_EQ(*text(name), answer(name)) << what << ": " << name;
  }
}

}  // namespace
}  // namespace vantelo::testing
