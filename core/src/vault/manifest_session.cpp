/*
 * Opens one vault's manifest through the engine's JSON file store, with caching kept, a size cap,
 * a three-way merge for a file changed on disk, and the vault's journal with its record applier.
 * load checks the parsed manifest's shape before handing it out. The change*() calls name what an
 * edit touched in changes_, and save turns those names into one journal record, or writes the
 * whole file when none were named. The touch variants stamp `vault.updatedAt` before saving.
 */
#include "vault/manifest_session.hpp"

#include "vault/document_shapes.hpp"
#include "vault/link_index.hpp"
#include "vault/manifest_merge.hpp"
#include "vault/timestamps.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core {

namespace {

/** Merges a manifest changed on disk with this engine's changes; nothing when it is not a manifest.
 */
auto manifestMerge(fs::FileSystem& files, std::string vaultPath) {
  // The filesystem is captured by reference, so it must outlive the store's use of this merge;
  // vaultPath is moved into the lambda, which keeps its own string.
  return [&files, vaultPath = std::move(vaultPath)](
             const boost::json::value& base, const boost::json::value& ours,
             const boost::json::value& theirs) -> std::optional<boost::json::value> {
    // If any of the three sides fails the manifest shape check, no merged value is offered.
    if (manifestProblem(theirs) || manifestProblem(base) || manifestProblem(ours)) {
      return std::nullopt;
    }
    return mergeManifest(base.get_object(), ours.get_object(), theirs.get_object(),
                         [&](const boost::json::array& pages, const boost::json::object& earlier) {
                           // The merged page list gets a rebuilt link index, built from the page
                           // files with the earlier index passed in.
                           return links::builtLinkIndex(files, vaultPath, pages, earlier);
                         });
  };
}

}  // namespace

ManifestSession::ManifestSession(EngineContext& engine, std::string_view vaultPath,
                                 const ServiceLog& log)
    : file_(engine.store.open(vaultManifestPath(vaultPath),
                              {JsonFileStore::Caching::keep, kMaxManifestBytes, false, vaultPath,
                               manifestMerge(engine.files, std::string(vaultPath)),
                               vaultJournalPath(vaultPath), journal::applyRecord},
                              log)) {}

const boost::json::object* ManifestSession::load() {
  const auto* manifest = file_.load();
  if (manifest == nullptr) return nullptr;
  if (auto problem = manifestProblem(*manifest)) {
    throw ShapeError(file_.path().string() + ": " + *problem);
  }
  return &manifest->get_object();
}

bool ManifestSession::save() {
  // With no entry named, the whole manifest is written.
  if (changes_.empty()) return file_.save();
  // The record is built from the edited manifest, and changes_ is reset before the write, so the
  // next operation starts with no named entries whatever this save returns.
  const auto record = changes_.recordFor(file_.current().get_object());
  changes_ = {};
  return file_.saveJournaled(record);
}

bool ManifestSession::saveDeferred() {
  // Named changes are not deferred: they take the journaled save at once.
  if (changes_.empty()) return file_.saveDeferred();
  return save();
}

bool ManifestSession::touchAndSave() {
  edit()["vault"].get_object()["updatedAt"] = nowIsoTimestamp();
  return save();
}

bool ManifestSession::touchAndSaveDeferred() {
  editDeferred()["vault"].get_object()["updatedAt"] = nowIsoTimestamp();
  return saveDeferred();
}

}  // namespace vantelo::core
