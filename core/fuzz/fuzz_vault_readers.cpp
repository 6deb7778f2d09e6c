// The engine's readers of the manifest, the registry and page files, fed
// arbitrary file contents. The first input byte picks the file, the rest is
// its contents; then every operation that reads that file runs on it. Nothing
// may crash or throw anything but a malformed-call error, and a file that is
// not JSON must still exist byte for byte afterwards (in place or set aside).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "memory_file_system.hpp"
#include "vantelo/core/engine_commands.hpp"
#include "vantelo/json/json.hpp"

namespace {

using boost::json::object;

const std::string kVault = "/vault";
// The manifest lives in the vault's .vantelo folder, which the fuzz entry creates before writing
// it.
const std::string kManifest = "/vault/.vantelo/vault.json";
const std::string kRegistry = "/app/vaults.json";
// These ids are shared by the manifest, the page file and the link index, so the readers find
// matching cross-references.
const std::string kPageId = "4f1c2d3e-0000-4000-8000-000000000001";
const std::string kOtherPageId = "4f1c2d3e-0000-4000-8000-000000000002";
const std::string kFolderId = "4f1c2d3e-0000-4000-8000-0000000000f1";
const std::string kTrashId = "4f1c2d3e-0000-4000-8000-0000000000e1";
// The page file is named by its id plus .json, matching the filename that pageEntry records.
const std::string kPageFile = kVault + "/" + kPageId + ".json";
constexpr const char* kTime = "2026-01-01T00:00:00.000Z";

// A manifest page record whose parent is kFolderId. It serves as the live page, as the trashed
// page's originalData, and as the savePageReference argument.
object pageEntry(const std::string& id) {
  return {{"id", id},
          {"title", "Page"},
          {"filename", id + ".json"},
          {"parentId", kFolderId},
          {"createdAt", kTime},
          {"updatedAt", kTime}};
}

// A root div with one text child whose link format points at kOtherPageId, so saves have a link to
// index.
object content() {
  return {{"element", "div"},
          {"id", "root"},
          {"children",
           {{{"element", "text"},
             {"id", "t1"},
             {"data",
              {{"content", "see the other page"},
               {"formats", {{{"type", "link"}, {"value", "page:" + kOtherPageId + "#b"}}}}}}}}}};
}

// kind 0 is the manifest, 1 the registry, and anything else the page file, matching the numbering
// of kind in readersOf and the fuzz entry.
std::string validFile(int kind) {
  if (kind == 0) {
    // The manifest holds one page, one folder, one trashed page and a link index entry saying that
    // kPageId links to kOtherPageId.
    return vantelo::json::stringify(object{
        {"version", "1.0.0"},
        {"vault", {{"id", "v1"}, {"name", "Fuzz"}, {"createdAt", kTime}, {"updatedAt", kTime}}},
        {"pages", {pageEntry(kPageId)}},
        {"folders",
         {{{"id", kFolderId}, {"name", "F"}, {"createdAt", kTime}, {"updatedAt", kTime}}}},
        {"trash",
         {{{"id", kTrashId},
           {"type", "page"},
           {"originalData", pageEntry(kOtherPageId)},
           {"originalParentId", kFolderId},
           {"deletedAt", kTime}}}},
        {"linkIndex",
         {{kOtherPageId,
           {{{"sourcePageId", kPageId},
             {"sourcePageTitle", "Page"},
             {"sourceBlockId", "t1"},
             {"sourceBlockPreview", "see"},
             {"createdAt", kTime}}}}}}});
  }
  // The registry lists v1 at kVault and marks it as last opened.
  if (kind == 1) {
    return vantelo::json::stringify(object{{"version", "1.0.0"},
                                           {"vaults",
                                            {{{"id", "v1"},
                                              {"name", "Fuzz"},
                                              {"path", kVault},
                                              {"addedAt", kTime},
                                              {"lastOpenedAt", kTime}}}},
                                           {"lastOpenedVaultId", "v1"}});
  }
  // The page file wraps the page record around content().
  return vantelo::json::stringify(object{{"version", "1.0.0"},
                                         {"page",
                                          {{"id", kPageId},
                                           {"title", "Page"},
                                           {"createdAt", kTime},
                                           {"updatedAt", kTime},
                                           {"content", content()}}}});
}

using Call = std::pair<const char*, object>;

// The calls run in this order on one engine, so each one sees the files the earlier ones left. For
// example, restoreFromTrash runs before emptyTrash, and deletePage runs last.
std::vector<Call> readersOf(int kind) {
  const object vault{{"vaultPath", kVault}};
  // Copies the vault path record and lays extra's fields over it, so a repeated key takes extra's
  // value.
  const auto with = [&](object extra) {
    object args = vault;
    for (auto& member : extra) args[member.key()] = member.value();
    return args;
  };
  // openVault runs after registerVault and unregisterVault have already rewritten the registry.
  if (kind == 1) {
    return {{"vault.loadVaultRegistry", {}},
            {"vault.listVaults", {}},
            {"vault.registerVault", {{"vault", {{"id", "v2"}, {"name", "Two"}, {"path", "/two"}}}}},
            {"vault.markVaultOpened", {{"id", "v1"}}},
            {"vault.unregisterVault", {{"id", "v1"}}},
            {"vault.openVault", vault}};
  }
  // The second savePage adds options, so both the plain path and the options path read the page
  // file.
  if (kind == 2) {
    return {{"page.loadPage", with({{"pageId", kPageId}})},
            {"page.savePage", with({{"pageId", kPageId}, {"content", content()}})},
            {"page.savePage", with({{"pageId", kPageId},
                                    {"content", content()},
                                    {"options", {{"title", "New"}, {"icon", "Star"}}}})}};
  }
  // Any kind other than 1 or 2, which means the manifest, gets the calls that read or rewrite it.
  return {{"vault.loadVaultPages", vault},
          {"vault.loadVaultFolders", vault},
          {"vault.loadVaultTrash", vault},
          {"vault.loadVaultInfo", vault},
          {"vault.openVault", vault},
          {"vault.createVault", with({{"name", "Again"}})},
          {"page.loadLinkIndex", vault},
          {"page.savePage", with({{"pageId", kPageId}, {"content", content()}})},
          {"page.createPage", with({{"title", "New"}, {"options", {{"content", content()}}}})},
          {"page.createFolder", with({{"name", "Sub"}, {"options", {{"parentId", kFolderId}}}})},
          {"vault.savePageReference", with({{"page", pageEntry(kOtherPageId)}})},
          {"vault.restoreFromTrash", with({{"itemId", kTrashId}})},
          {"vault.movePageToTrash", with({{"pageId", kPageId}})},
          {"vault.moveFolderToTrash", with({{"folderId", kFolderId}})},
          {"vault.permanentlyDeleteTrashItem", with({{"itemId", kTrashId}})},
          {"page.removeFromLinkIndex", with({{"pageId", kOtherPageId}})},
          {"vault.emptyTrash", vault},
          {"page.deletePage", with({{"pageId", kPageId}})}};
}

// True only when the reader accepts the text. Any exception other than ParseError propagates.
bool parses(std::string_view text) {
  try {
    vantelo::json::parse(text);
    return true;
  } catch (const vantelo::json::ParseError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without at least one byte there is no selector byte.
  if (size == 0) return 0;
  // The modulo folds any byte into 0 to 2; for example, byte 4 picks the registry.
  const int kind = data[0] % 3;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  auto files = std::make_shared<vantelo::fuzz::MemoryFileSystem>();
  files->createDirectories("/app");
  // Writes fail with ENOENT when the parent folder is missing, so /app and /vault/.vantelo are
  // created first. Creating /vault/.vantelo also creates /vault.
  files->createDirectories(kVault + "/.vantelo");
  for (int other = 0; other < 3; ++other) {
    const std::string& path = other == 0 ? kManifest : other == 1 ? kRegistry : kPageFile;
    // Only the chosen file gets the fuzz input. The other two stay valid, so the readers get past
    // them and reach the chosen file.
    files->writeFileAtomic(path, other == kind ? std::string(input) : validFile(other));
  }

  vantelo::core::EngineCommands engine({"/app", {"/app"}}, files);
  const vantelo::core::LogSink quiet = [](std::string_view) {};
  // Every call runs even after an earlier one fails. CommandError is swallowed, and any other
  // exception escapes to the fuzzer as a finding.
  for (const auto& [name, args] : readersOf(kind)) {
    try {
      engine.run(name, args, quiet);
    } catch (const vantelo::core::CommandError&) {
    }
  }

  // Only input that is not JSON is checked, because valid JSON may be rewritten legitimately. The
  // bytes must survive in some file, at its own path or wherever it was set aside.
  if (!parses(input)) {
    bool kept = false;
    // Scans every path, so a file renamed aside still counts as kept.
    for (const auto& [path, contents] : files->files()) kept = kept || contents == input;
    if (!kept) std::abort();
  }
  return 0;
}
