/*
 * Records which entries, link-index keys and whole lists an operation touched, turns them into a
 * JSON record, and replays such records onto a manifest. ManifestChanges collects only names while
 * the operation runs. recordFor reads the values when it is called, so it must run after the
 * in-memory changes. applyRecord writes each stored value back, replacing, appending or removing
 * entries by id.
 */
#include "vault/manifest_journal.hpp"

#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "vantelo/json/json.hpp"
#include "vault/json_access.hpp"

namespace vantelo::core::journal {

namespace {

constexpr std::string_view kLinkIndex = "linkIndex";

const boost::json::array& listIn(const boost::json::object& manifest, std::string_view name) {
  static const boost::json::array kEmpty;
  const auto* list = manifest.if_contains(name);
  return list != nullptr && list->is_array() ? list->get_array() : kEmpty;
}

/** Finds entries by id; a list asked for many ids is indexed once instead of scanned each time. */
class EntryFinder {
 public:
  // asked gives, for each list, how many entry changes will look it up. find uses at() on it, so
  // it serves only lists that entry changes name.
  EntryFinder(const boost::json::object& manifest, const std::map<std::string, std::size_t>& asked)
      : manifest_(manifest), asked_(asked) {}

  const boost::json::value* find(const std::string& list, std::string_view id) {
    const auto& entries = listIn(manifest_, list);
    // A list asked for at most four ids is scanned on each lookup. A list asked for more, say ten
    // pages, is indexed by id on its first lookup and every later lookup uses the index; for a
    // repeated id the index keeps the first entry.
    if (asked_.at(list) <= kScanLimit) {
      const auto position = findById(entries, id);
      return position ? &entries[*position] : nullptr;
    }
    auto [slot, isNew] = indexes_.try_emplace(list);
    if (isNew) {
      for (const auto& entry : entries) {
        if (const auto entryId = textAt(entry, "id")) slot->second.try_emplace(*entryId, &entry);
      }
    }
    const auto found = slot->second.find(id);
    return found == slot->second.end() ? nullptr : found->second;
  }

 private:
  static constexpr std::size_t kScanLimit = 4;
  const boost::json::object& manifest_;
  const std::map<std::string, std::size_t>& asked_;
  std::unordered_map<std::string, std::unordered_map<std::string_view, const boost::json::value*>>
      indexes_;
};

const boost::json::object& asRecord(const boost::json::value& value, std::string_view what) {
  if (!value.is_object()) throw std::runtime_error(std::string(what) + " is not a record");
  return value.get_object();
}

std::string_view textOf(const boost::json::object& record, std::string_view key) {
  const auto text = textAt(record, key);
  if (!text) throw std::runtime_error("a journal change lacks its " + std::string(key));
  return *text;
}

void applyEntry(boost::json::object& manifest, std::string_view list, std::string_view id,
                const boost::json::value* entry) {
  auto& entries = listAt(manifest, list);
  const auto position = findById(entries, id);
  if (entry == nullptr) {
    if (position) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*position));
  } else if (position) {
    entries[*position] = *entry;
  } else {
    entries.push_back(*entry);
  }
}

void applyLinkTarget(boost::json::object& manifest, std::string_view key,
                     const boost::json::value* value) {
  auto& slot = manifest[kLinkIndex];
  // An absent link index is created as an empty object; a value of some other kind makes as_object
  // throw.
  if (slot.is_null()) slot = boost::json::object();
  auto& index = slot.as_object();
  if (value == nullptr) {
    removeKey(index, key);
  } else {
    index[key] = *value;
  }
}

}  // namespace

void ManifestChanges::entry(std::string_view list, std::string_view id) {
  changes_.push_back({Kind::entry, std::string(list), std::string(id)});
}

void ManifestChanges::linkTarget(std::string_view key) {
  changes_.push_back({Kind::linkTarget, std::string(kLinkIndex), std::string(key)});
}

void ManifestChanges::wholeList(std::string_view list) {
  // The key stays empty because the whole list is copied when the record is made.
  changes_.push_back({Kind::wholeList, std::string(list), {}});
}

std::string ManifestChanges::recordFor(const boost::json::object& manifest) const {
  // Counts the entry changes for each list so that EntryFinder can choose between scanning and
  // indexing.
  std::map<std::string, std::size_t> asked;
  for (const auto& change : changes_) {
    if (change.kind == Kind::entry) ++asked[change.list];
  }
  EntryFinder finder(manifest, asked);
  boost::json::array changes;
  for (const auto& change : changes_) {
    boost::json::object out{{"in", change.list}};
    switch (change.kind) {
      case Kind::entry:
        out["id"] = change.key;
        // An entry touched twice is written twice, both times with its final value. An entry that
        // is gone gets no "entry" field, and replay reads that as a removal.
        if (const auto* entry = finder.find(change.list, change.key)) out["entry"] = *entry;
        break;
      case Kind::linkTarget: {
        out["key"] = change.key;
        const auto* index = manifest.if_contains(kLinkIndex);
        if (index != nullptr && index->is_object()) {
          if (const auto* value = index->get_object().if_contains(change.key))
            out["value"] = *value;
        }
        break;
      }
      case Kind::wholeList:
        out["whole"] = listIn(manifest, change.list);
        break;
    }
    changes.push_back(std::move(out));
  }
  boost::json::object record{{"changes", std::move(changes)}};
  // The vault record is copied whole into every record, whatever the operation changed.
  if (const auto* vault = manifest.if_contains("vault")) record["vault"] = *vault;
  return json::stringify(record, 0);
}

void applyRecord(boost::json::value& manifest, const boost::json::value& record) {
  auto& target = manifest.as_object();
  const auto& fields = asRecord(record, "a journal record");
  const auto* changes = fields.if_contains("changes");
  if (changes == nullptr || !changes->is_array()) {
    throw std::runtime_error("a journal record lacks its changes");
  }
  for (const auto& item : changes->get_array()) {
    const auto& change = asRecord(item, "a journal change");
    const auto list = textOf(change, "in");
    // A "whole" field is checked first. Without one, a change in linkIndex is a key change and a
    // change in any other list is an entry change.
    if (const auto* whole = change.if_contains("whole")) {
      if (!whole->is_array()) throw std::runtime_error("a journal list is not a list");
      target[list] = *whole;
    } else if (list == kLinkIndex) {
      applyLinkTarget(target, textOf(change, "key"), change.if_contains("value"));
    } else {
      applyEntry(target, list, textOf(change, "id"), change.if_contains("entry"));
    }
  }
  // A record without a vault field leaves the manifest's vault as it is.
  if (const auto* vault = fields.if_contains("vault")) target["vault"] = *vault;
}

}  // namespace vantelo::core::journal
