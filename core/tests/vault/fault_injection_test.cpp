// A write that fails in any way (cut short, rename refused, disk full,
// permission denied) leaves the previous file as it was, gives the neutral
// result, and leaves no stale state behind: the same call succeeds once the
// disk recovers.

#include <functional>

#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

class FaultInjectionTest : public EngineTest {};

TEST_F(FaultInjectionTest, FailedWritesKeepThePreviousFileAndTheNeutralResult) {
  using Faulty = fs::testing::FaultyFileSystem;
  using Path = std::filesystem::path;
  struct Fault {
    const char* name;
    std::function<void(Faulty&, const Path&)> inject;
  };
  const std::vector<Fault> faults = {
      {"write fails after 16 bytes", [](Faulty& f, const Path& p) { f.failWritesAfter(16, p); }},
      {"write fails at once", [](Faulty& f, const Path& p) { f.failWritesAfter(0, p); }},
      {"rename fails", [](Faulty& f, const Path& p) { f.failRenames(p); }},
      {"disk full", [](Faulty& f, const Path&) { f.fillDisk(8); }},
      {"permission denied", [](Faulty& f, const Path& p) { f.denyAccess(p); }},
  };
  struct Operation {
    const char* name;
    std::function<Path()> faultScope;  // where the fault applies
    std::function<Path()> watched;     // the file that must survive
    std::function<json::object()> args;
    json::value neutral;
  };
  std::string pageId;
  std::string folderId;
  const auto at = [](Path path) { return [path] { return path; }; };
  const auto pageFile = [&] { return vault / (pageId + ".json"); };
  const auto withVault = [this](json::object args) {
    args["vaultPath"] = vaultPath;
    return args;
  };
  const std::vector<Operation> operations = {
      {"vault.savePageReference", at(manifestPath), at(manifestPath),
       [&] {
         return withVault({{"page", {{"id", pageId}, {"title", "Renamed"}}}});
       },
       false},
      {"vault.movePageToTrash", at(manifestPath), at(manifestPath),
       [&] {
         return withVault({{"pageId", pageId}});
       },
       nullptr},
      {"vault.moveFolderToTrash", at(manifestPath), at(manifestPath),
       [&] {
         return withVault({{"folderId", folderId}});
       },
       nullptr},
      {"page.createFolder", at(manifestPath), at(manifestPath),
       [&] {
         return withVault({{"name", "G"}});
       },
       nullptr},
      {"page.createPage", at(vault), at(manifestPath),
       [&] {
         return withVault({{"title", "New"}, {"options", {{"content", titleContent()}}}});
       },
       nullptr},
      {"page.savePage", pageFile, pageFile,
       [&] {
         return withVault({{"pageId", pageId}, {"content", titleContent("changed")}});
       },
       false},
      {"vault.registerVault", at(registryPath), at(registryPath),
       [&] {
         return json::object{{"vault", {{"id", "v2"}, {"name", "Other"}, {"path", "/other"}}}};
       },
       false},
  };
  for (const auto& fault : faults) {
    for (const auto& operation : operations) {
      SCOPED_TRACE(std::string(fault.name) + " during " + operation.name);
      files->clearFaults();
      std::filesystem::remove_all(vault);
      std::filesystem::remove_all(appData);
      createVault();
      pageId = std::string(createPage("P").at("id").as_string());
      folderId = std::string(createFolder("F").at("id").as_string());
      const auto scope = operation.faultScope();
      const auto watched = operation.watched();
      const auto before = readFile(watched);

      fault.inject(*files, scope);
      EXPECT_EQ(call(operation.name, operation.args()), operation.neutral);
      files->clearFaults();

      EXPECT_EQ(readFile(watched), before);
      EXPECT_NE(call(operation.name, operation.args()), operation.neutral) << "works again";
    }
  }
}

}  // namespace
}  // namespace vantelo::testing
