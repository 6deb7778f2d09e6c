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
  /**
   * Like edit(), for a change saved with saveDeferred() or
   * touchAndSaveDeferred(): only changes whose loss in a crash loses no user
   * content (the derived link index, moves into the trash whose page files
   * stay, times the page file holds as well).
   */
  boost::json::object& editDeferred() { return file_.editDeferred().get_object(); }

  bool save() { return file_.save(); }
  bool saveDeferred() { return file_.saveDeferred(); }
  /** Sets `vault.updatedAt` to now, then writes the whole manifest. */
  bool touchAndSave();
  /** Sets `vault.updatedAt` to now and leaves the write to the background writer. */
  bool touchAndSaveDeferred();

  JsonFileStore::Session& file() { return file_; }

 private:
  JsonFileStore::Session file_;
};

}  // namespace vantelo::core
