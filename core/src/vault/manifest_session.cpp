#include "vault/manifest_session.hpp"

#include "vault/document_shapes.hpp"
#include "vault/timestamps.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core {

ManifestSession::ManifestSession(EngineContext& engine, std::string_view vaultPath,
                                 const ServiceLog& log)
    : file_(engine.store.open(vaultManifestPath(vaultPath),
                              {JsonFileStore::Caching::keep, kMaxManifestBytes, false, vaultPath},
                              log)) {}

const boost::json::object* ManifestSession::load() {
  const auto* manifest = file_.load();
  if (manifest == nullptr) return nullptr;
  if (auto problem = manifestProblem(*manifest)) {
    throw ShapeError(file_.path().string() + ": " + *problem);
  }
  return &manifest->get_object();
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
