#pragma once
// For each page, the link-index keys whose lists hold its backlinks. A save
// finds its own backlinks through this instead of scanning the whole index
// (200,000 backlinks in a large vault). It is kept next to the cached
// manifest, built on first use after the manifest is (re-)read, and kept in
// step by the link-index operations, the only writers of `linkIndex`.

#include <boost/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vault/json_file_store.hpp"

namespace vantelo::core::links {

class BacklinkSources : public DerivedData {
 public:
  explicit BacklinkSources(const boost::json::object& index);

  /** The targets holding backlinks from `source`. */
  const std::vector<std::string>& targetsOf(std::string_view source) const;
  void setTargets(std::string_view source, std::vector<std::string> targets);
  /** Forgets `target` for every source of the list that goes with it. */
  void forgetTarget(std::string_view target, const boost::json::value& list);

 private:
  void add(std::string_view source, std::string_view target);

  std::unordered_map<std::string, std::vector<std::string>> targets_;
};

/** The session's backlink sources, built from `index` when the cache has none. */
BacklinkSources& backlinkSources(JsonFileStore::Session& manifest,
                                 const boost::json::object& index);

}  // namespace vantelo::core::links
