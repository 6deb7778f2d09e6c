// A vault whose manifest is damaged is rebuilt from its page files: every
// page back at the root with the id and title its file holds, the damaged
// manifest kept aside, a manifest in good shape never replaced.

#include <algorithm>
#include <functional>
#include <map>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

class ManifestRebuildTest : public EngineTest {
 protected:
  json::value rebuild() { return call("vault.rebuildManifest", {{"vaultPath", vaultPath}}); }

  // Lists the files beside the manifest whose names mark a damaged manifest set aside.
  std::vector<std::filesystem::path> setAside() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(manifestPath.parent_path())) {
      if (entry.path().filename().string().starts_with("vault.json.damaged-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
};

TEST_F(ManifestRebuildTest, ADamagedManifestIsRebuiltWithEveryPageAndKeptAside) {
  // Damaged forms: cut inside a key, empty, not JSON, an array, an object without pages, and pages
  // as an object instead of an array.
  for (const std::string_view damaged :
       {R"({"version": "1.0.0", "vault": {"id": "x"}, "pa)", "", "not json at all", "[]",
        R"({"version":"1.0.0","vault":{"id":"x","name":"N"}})",
        R"({"version":"1.0.0","vault":{"id":"x","name":"N"},"pages":{}})"}) {
    SCOPED_TRACE(damaged);
    std::filesystem::remove_all(vault);
    // Removing appData too gives each round a fresh registry, so the id check compares against
    // this round's vault.
    std::filesystem::remove_all(appData);
    const auto created = createVault("Notes");
    const auto folder = createFolder("F");
    const auto inFolder = createPage("In a folder", {{"parentId", folder.at("id")}});
    const auto withIcon = createPage("With icon", {{"icon", "Star"}, {"iconType", "lucide"}});
    const auto trashed = createPage("Trashed");
    // The trashed page keeps its file, so the rebuild finds it and lists it as a page again.
    call("vault.movePageToTrash", {{"vaultPath", vaultPath}, {"pageId", trashed.at("id")}});
    // Files that are not the vault's pages stay out of the new manifest.
    writeText(vault / "package.json", R"({"page":{"id":"package","title":"No"}})");
    const std::string otherId = "0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d";
    // The id inside this file differs from the id in its name, and the file must not be counted.
    writeText(vault / (otherId + ".json"),
              R"({"page":{"id":"1c9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d","title":"Copied"}})");
    // A cut file that cannot be read must be skipped without failing the rebuild.
    writeText(vault / "2d9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d.json", "{\"page\": ");
    writeText(manifestPath, damaged);

    const auto rebuilt = rebuild();

    ASSERT_TRUE(rebuilt.is_object()) << logText();
    EXPECT_EQ(rebuilt.at("id"), created.at("id")) << "the registry's id is kept";
    EXPECT_EQ(rebuilt.at("name"), json::value("Notes"));
    EXPECT_EQ(rebuilt.at("path"), json::value(vaultPath));
    const auto written = manifest();
    std::map<std::string, std::string> titles;
    for (const auto& page : written.at("pages").as_array()) {
      // Pages come back at the root, so none has a parentId, even the one created in F.
      EXPECT_FALSE(page.as_object().contains("parentId"));
      titles[std::string(page.at("id").as_string())] = page.at("title").as_string();
    }
    const auto idOf = [](const json::object& entry) {
      return std::string(entry.at("id").as_string());
    };
    // Exactly the three real pages, the trashed one among them, each with its file's title.
    EXPECT_EQ(titles, (std::map<std::string, std::string>{{idOf(inFolder), "In a folder"},
                                                          {idOf(withIcon), "With icon"},
                                                          {idOf(trashed), "Trashed"}}));
    const auto& pages = written.at("pages").as_array();
    const auto iconPage = std::find_if(pages.begin(), pages.end(), [&](const json::value& page) {
      return page.at("id") == withIcon.at("id");
    });
    ASSERT_NE(iconPage, pages.end());
    // Icon and filename are carried into the rebuilt entry.
    EXPECT_EQ(iconPage->at("icon"), json::value("Star"));
    EXPECT_EQ(iconPage->at("filename"), withIcon.at("filename"));
    // The trash is absent or empty after a rebuild.
    EXPECT_FALSE(written.contains("trash") && !written.at("trash").as_array().empty());
    const auto aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    // The set-aside file holds exactly the damaged bytes.
    EXPECT_EQ(readFile(aside[0]), damaged);
    // The rebuilt vault opens and its pages load.
    EXPECT_TRUE(call("vault.openVault", {{"vaultPath", vaultPath}}).is_object());
    EXPECT_TRUE(call("page.loadPage", {{"vaultPath", vaultPath}, {"pageId", withIcon.at("id")}})
                    .is_object());
  }
}

TEST_F(ManifestRebuildTest, AManifestInGoodShapeOrNoneIsNeverReplaced) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  for (const auto& [name, arrange] : std::vector<Case>{
           {"a manifest in good shape", [&] { createPage("P"); }},
           {"no manifest", [&] { std::filesystem::remove(manifestPath); }},
       }) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(vault);
    createVault();
    arrange();
    const bool had = std::filesystem::exists(manifestPath);
    const auto before = had ? readFile(manifestPath) : std::string();

    // A null answer means nothing was rebuilt.
    EXPECT_TRUE(rebuild().is_null());

    // A vault without a manifest is left without one.
    EXPECT_EQ(std::filesystem::exists(manifestPath), had);
    if (had) {
      EXPECT_EQ(readFile(manifestPath), before);
    }
    EXPECT_TRUE(setAside().empty());
  }
}

}  // namespace
}  // namespace vantelo::testing
