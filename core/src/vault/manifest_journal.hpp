#pragma once
// What one operation changed in a manifest, as a journal record: the entries
// it touched (by list and id) with their values after the change, or their
// absence; link-index keys the same way; lists replaced whole; and the
// `vault` record. Replaying records in order on the manifest they were made
// against gives the manifest the operations left in memory, in the same order
// of entries, and replaying one already contained changes nothing.

#include <boost/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vantelo::core::journal {

class ManifestChanges {
 public:
  /** The entry with `id` in `list` ("pages", "folders", "trash") was added, changed or removed. */
  void entry(std::string_view list, std::string_view id);
  /** The link index's list for `key` was changed, added or removed. */
  void linkTarget(std::string_view key);
  /** `list` was changed as a whole (emptied, say). */
  void wholeList(std::string_view list);

  bool empty() const { return changes_.empty(); }
  /** The record of these changes, with their values as `manifest` now holds them. */
  std::string recordFor(const boost::json::object& manifest) const;

 private:
  enum class Kind { entry, linkTarget, wholeList };
  struct Change {
    Kind kind;
    std::string list;
    std::string key;
  };
  std::vector<Change> changes_;
};

/** Applies one record; throws std::runtime_error when it is not a record or does not fit. */
void applyRecord(boost::json::value& manifest, const boost::json::value& record);

}  // namespace vantelo::core::journal
