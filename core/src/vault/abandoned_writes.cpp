/*
 * Removes temporary files left in a folder at most once per sweeper, keyed by the folder's
 * lexically normalised path. The lock is held only while checking and recording the key, so two
 * threads may sweep one folder at the same time.
 */
#include "vault/abandoned_writes.hpp"

#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::core {

void AbandonedWriteSweeper::sweepOnce(fs::FileSystem& files, const std::filesystem::path& folder,
                                      const ServiceLog& log) {
  const std::string key = folder.lexically_normal().string();
  {
    std::lock_guard guard(mutex_);
    if (swept_.contains(key)) return;
  }
  try {
    if (!files.exists(folder)) return;  // nothing yet; look again next time
    const std::size_t removed = fs::removeAbandonedTemporaryFiles(files, folder);
    if (removed > 0) {
      log("Removed temporary files left by interrupted writes:",
          {folder.string(), std::to_string(removed)});
    }
  } catch (const fs::FsError& error) {
    log("Failed to remove temporary files left by interrupted writes:",
        {folder.string(), error.what()});
  }
  // A folder that did not exist is never recorded. A sweep that failed and was logged is recorded
  // and is not retried.
  std::lock_guard guard(mutex_);
  swept_.insert(key);
}

}  // namespace vantelo::core
