#pragma once
// Exclusive access to one vault's manifest, `.vantelo/vault.json`, for the
// length of one operation.

#include <boost/json.hpp>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core {

class ManifestSession {
 public:
  ManifestSession(EngineContext& engine, std::string_view vaultPath, const ServiceLog& log);

  /**
   * The manifest, or null when it is missing, unreadable or not JSON (the
   * store logs "Failed to read JSON file:"). Throws ShapeError, naming the
   * file, when it parses but is not a manifest.
   */
  const boost::json::object* load();

  /**
   * The loaded manifest, to change in place before save() or touchAndSave().
   * Keeps the link index's derived data: only the link-index operations
   * change `linkIndex`, and they keep that data in step (or drop it through
   * file().edit() when they replace the whole index).
   */
  boost::json::object& edit() { return file_.editKeepingDerived().get_object(); }

  bool save() { return file_.save(); }
  /** Sets `vault.updatedAt` to now, then writes the whole manifest. */
  bool touchAndSave();

  JsonFileStore::Session& file() { return file_; }

 private:
  JsonFileStore::Session file_;
};

}  // namespace vantelo::core
