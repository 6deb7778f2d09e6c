/*
 * Merges three manifests: base is the version this process last read, ours is what it holds now,
 * and theirs is what is on disk. Entry lists are merged by id, the vault record field by field,
 * and other top-level keys as whole values. The link index is replaced by a new one from the
 * caller's builder, built over the merged pages. Key order follows theirs, and keys that only ours
 * added come at the end.
 */
#include "vault/manifest_merge.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "vault/json_access.hpp"

namespace vantelo::core {

namespace {

constexpr std::string_view kEntryLists[] = {"pages", "folders", "trash"};
constexpr std::string_view kLinkIndex = "linkIndex";

using ById = std::unordered_map<std::string_view, const boost::json::value*>;

// Entries without a text id are left out; for a repeated id the first entry wins.
ById byId(const boost::json::array& list) {
  ById entries;
  for (const auto& entry : list) {
    if (const auto id = textAt(entry, "id")) entries.emplace(*id, &entry);
  }
  return entries;
}

const boost::json::array& listOf(const boost::json::object& record, std::string_view key) {
  static const boost::json::array kEmpty;
  const auto* list = record.if_contains(key);
  return list != nullptr && list->is_array() ? list->get_array() : kEmpty;
}

const boost::json::value* lookUp(const ById& entries, std::string_view id) {
  const auto found = entries.find(id);
  return found == entries.end() ? nullptr : found->second;
}

/** One entry list: theirs in its order, with our additions at the end. */
boost::json::array mergeList(const boost::json::array& base, const boost::json::array& ours,
                             const boost::json::array& theirs) {
  const ById baseById = byId(base);
  const ById oursById = byId(ours);
  const ById theirsById = byId(theirs);
  boost::json::array merged;
  merged.reserve(theirs.size() + ours.size());
  for (const auto& entry : theirs) {
    const auto id = textAt(entry, "id");
    if (!id) {
      merged.push_back(entry);
      continue;
    }
    const auto* before = lookUp(baseById, *id);
    const auto* mine = lookUp(oursById, *id);
    if (mine == nullptr) {
      // Removed here (moved to the trash, deleted): that is our edit. Listed
      // only there: theirs.
      if (before == nullptr) merged.push_back(entry);
    } else if (before == nullptr || *mine != *before) {
      merged.push_back(*mine);
    } else {
      merged.push_back(entry);
    }
  }
  // Example: base {A,B}, ours {A,B',C}, theirs {A,D}. The first pass gives A and D. Here B' is
  // kept because it changed here, and C because it was added here, giving A, D, B', C. An
  // unchanged B would have been dropped.
  for (const auto& entry : ours) {
    const auto id = textAt(entry, "id");
    // Entries of ours that have no id are not carried over.
    if (!id || lookUp(theirsById, *id) != nullptr) continue;
    const auto* before = lookUp(baseById, *id);
    // Ours alone: added here, or removed there; a removal there loses to a
    // change here.
    if (before == nullptr || entry != *before) merged.push_back(entry);
  }
  return merged;
}

/** A record merged field by field (the `vault` record). */
boost::json::object mergeFields(const boost::json::object& base, const boost::json::object& ours,
                                const boost::json::object& theirs) {
  // Starts from theirs. A field ours added or changed overrides theirs, and a field in base that
  // ours dropped is removed even if theirs changed it.
  boost::json::object merged = theirs;
  for (const auto& [key, value] : ours) {
    const auto* before = base.if_contains(key);
    if (before == nullptr || *before != value) merged[key] = value;
  }
  for (const auto& [key, value] : base) {
    if (!ours.contains(key)) removeKey(merged, key);
  }
  return merged;
}

bool isEntryList(std::string_view key) {
  for (const auto list : kEntryLists) {
    if (key == list) return true;
  }
  return false;
}

}  // namespace

boost::json::object mergeManifest(const boost::json::object& base, const boost::json::object& ours,
                                  const boost::json::object& theirs,
                                  const LinkIndexBuilder& buildIndex) {
  boost::json::object merged;
  for (const auto& [key, value] : theirs) {
    if (isEntryList(key)) {
      merged[key] = mergeList(listOf(base, key), listOf(ours, key), listOf(theirs, key));
    } else if (key == kLinkIndex) {
      // The empty placeholder keeps linkIndex at its place in theirs' key order until it is
      // rebuilt.
      merged[key] = boost::json::object();  // built below, in its place
    } else if (const auto* mine = ours.if_contains(key)) {
      const auto* before = base.if_contains(key);
      if (key == "vault" && value.is_object() && mine->is_object() && before != nullptr &&
          before->is_object()) {
        merged[key] = mergeFields(before->get_object(), mine->get_object(), value.get_object());
      } else {
        // Without three objects for vault, and for every other key, ours wins when it differs from
        // base; otherwise theirs is kept.
        merged[key] = before == nullptr || *before != *mine ? *mine : value;
      }
    } else if (!base.contains(key)) {
      merged[key] = value;
    }
  }
  for (const auto& [key, value] : ours) {
    if (merged.contains(key) || base.contains(key)) continue;
    merged[key] = value;  // added here
  }
  if (merged.contains(kLinkIndex) || ours.contains(kLinkIndex)) {
    const auto* earlier = ours.if_contains(kLinkIndex);
    // Built whenever either side has an index, from the merged pages, with our index passed as the
    // earlier one.
    merged[kLinkIndex] = buildIndex(
        listOf(merged, "pages"),
        earlier != nullptr && earlier->is_object() ? earlier->get_object() : boost::json::object());
  }
  return merged;
}

}  // namespace vantelo::core
