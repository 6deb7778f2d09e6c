/*
 * Keeps a reverse map from each backlink source page to the link-index targets whose lists mention
 * it, with each target listed once per source. The map is built by scanning the whole index once
 * and is then cached as the manifest session's derived data. Later calls reuse it until the
 * session drops it.
 */
#include "vault/backlink_sources.hpp"

#include <algorithm>

#include "vault/json_access.hpp"

namespace vantelo::core::links {

BacklinkSources::BacklinkSources(const boost::json::object& index) {
  for (const auto& [target, list] : index) {
    // Non-list entries, and backlinks without a text sourcePageId, are skipped rather than
    // rejected.
    if (!list.is_array()) continue;
    for (const auto& backlink : list.get_array()) {
      if (const auto source = textAt(backlink, "sourcePageId")) add(*source, target);
    }
  }
}

void BacklinkSources::add(std::string_view source, std::string_view target) {
  auto& targets = targets_[std::string(source)];
  // A linear search keeps each target once per source, in first-seen order.
  if (std::find(targets.begin(), targets.end(), target) == targets.end()) {
    targets.emplace_back(target);
  }
}

const std::vector<std::string>& BacklinkSources::targetsOf(std::string_view source) const {
  // A static empty list lets a source with no backlinks be answered by reference without adding it
  // to the map.
  static const std::vector<std::string> kNone;
  const auto found = targets_.find(std::string(source));
  return found == targets_.end() ? kNone : found->second;
}

void BacklinkSources::setTargets(std::string_view source, std::vector<std::string> targets) {
  // Erasing on empty, like the removal after forgetting a target, means the map never holds a
  // source with no targets.
  if (targets.empty()) {
    targets_.erase(std::string(source));
  } else {
    targets_[std::string(source)] = std::move(targets);
  }
}

void BacklinkSources::forgetTarget(std::string_view target, const boost::json::value& list) {
  if (!list.is_array()) return;
  for (const auto& backlink : list.get_array()) {
    const auto source = textAt(backlink, "sourcePageId");
    const auto found = source ? targets_.find(std::string(*source)) : targets_.end();
    if (found == targets_.end()) continue;
    std::erase(found->second, target);
    if (found->second.empty()) targets_.erase(found);
  }
}

BacklinkSources& backlinkSources(JsonFileStore::Session& manifest,
                                 const boost::json::object& index) {
  // The cast yields null when the session holds no derived data or data of another type; either
  // way it is rebuilt from `index` and replaced.
  if (auto* sources = dynamic_cast<BacklinkSources*>(manifest.derived())) return *sources;
  auto built = std::make_unique<BacklinkSources>(index);
  // The reference is taken before the move because `built` is empty afterwards.
  auto& sources = *built;
  manifest.setDerived(std::move(built));
  return sources;
}

}  // namespace vantelo::core::links
