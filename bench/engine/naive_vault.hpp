#pragma once
// The baseline the engine is measured against: each call does what a plain
// whole-file read-modify-write does, with the same atomic writes as the
// engine. Every manifest access reads, parses, and (for changes) rewrites the
// whole manifest, as the interface's original file-by-file services did.

#include <boost/json/value.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vantelo/fs/file_system.hpp"

namespace vantelo::bench {

class NaiveVault {
 public:
  explicit NaiveVault(std::filesystem::path vaultPath);

  /** Pages, folders and trash, each read from the manifest on its own. */
  std::size_t loadPagesFoldersAndTrash();
  /** The page file rewritten, then the link index rebuilt for `linkTargets` and the manifest
   * rewritten. */
  bool savePage(const std::string& pageId, const boost::json::value& content,
                const std::vector<std::string>& linkTargets);
  bool movePageToTrash(const std::string& pageId);

 private:
  boost::json::object readManifest();
  void writeManifest(const boost::json::object& manifest);

  std::filesystem::path path_;
  std::shared_ptr<fs::FileSystem> fileSystem_;
};

}  // namespace vantelo::bench
