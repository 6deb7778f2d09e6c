#pragma once
// Exclusive access to one vault's manifest, `.vantelo/vault.json`, for the
// length of one operation.

#include <boost/json.hpp>
#include <string_view>

#include "vault/engine_context.hpp"
#include "vault/manifest_journal.hpp"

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

  /**
   * What the edit changed, for the journal record that makes it durable.
   * An operation that names every entry it touched is saved by appending
   * that record; one that names none writes the whole manifest.
   */
  void changedEntry(std::string_view list, std::string_view id) { changes_.entry(list, id); }
  void changedLinkTarget(std::string_view key) { changes_.linkTarget(key); }
  void changedWholeList(std::string_view list) { changes_.wholeList(list); }

  bool save();
  bool saveDeferred();
  /** Sets `vault.updatedAt` to now, then save(). */
  bool touchAndSave();
  /** Sets `vault.updatedAt` to now, then saveDeferred(). */
  bool touchAndSaveDeferred();

  JsonFileStore::Session& file() { return file_; }

 private:
  JsonFileStore::Session file_;
  journal::ManifestChanges changes_;
};

}  // namespace vantelo::core
