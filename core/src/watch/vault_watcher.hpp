#pragma once
// Watches one open vault for changes this engine did not make: two inotify
// watches (the vault folder and `.vantelo/`), whatever the page count. Events
// settle for a short while, then every touched file's stamp is compared with
// the last one seen and with the stamps the engine's own writes left, so the
// engine's writes are never reported. A queue overflow, or a folder that
// vanished and came back, makes it compare every file (a full rescan).

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "vantelo/core/outside_change.hpp"
#include "vantelo/fs/file_system.hpp"
#include "watch/mass_deletion.hpp"

namespace vantelo::core::watch {

class VaultWatcher {
 public:
  struct Hooks {
    /** Whether the engine itself left the file with this stamp. */
    std::function<bool(const std::filesystem::path& path, const fs::FileStamp& stamp)> isOwnWrite;
    /** The page ids the manifest lists now (with changes still waiting), or nothing when
     * unreadable. */
    std::function<std::optional<std::unordered_set<std::string>>()> listedPages;
    /** Called on the watcher's thread with each settled batch that holds something. */
    std::function<void(const OutsideChange&)> report;
  };

  /** Starts watching `vaultFolder` (resolved); events settle for `settle` before a batch is
   * checked. */
  VaultWatcher(fs::FileSystem& files, std::filesystem::path vaultFolder, Hooks hooks,
               std::chrono::milliseconds settle);
  /** Stops the thread; a batch being checked is finished first. */
  ~VaultWatcher();
  VaultWatcher(const VaultWatcher&) = delete;
  VaultWatcher& operator=(const VaultWatcher&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  // A file of interest: in `.vantelo/` or the vault folder, by name.
  using FileKey = std::pair<bool, std::string>;

  void run();
  /** (Re)adds the watches that are missing; false when the vault folder itself is gone. */
  bool addWatches();
  void readEvents(std::set<FileKey>& touched, bool& rescan);
  /** Compares the touched files (every file when `everything`) and reports what changed. */
  void checkBatch(std::set<FileKey> touched, bool everything, bool folderGone);
  std::set<FileKey> everyFile();
  std::filesystem::path pathOf(const FileKey& key) const;

  fs::FileSystem& files_;
  const std::filesystem::path folder_;
  const Hooks hooks_;
  const std::chrono::milliseconds settle_;
  int inotify_ = -1;
  int stopPipe_[2] = {-1, -1};
  int folderWatch_ = -1;
  int metaWatch_ = -1;
  bool folderWasGone_ = false;
  std::unordered_map<std::string, fs::FileStamp> seen_;
  VanishedWindow vanished_;
  std::thread thread_;  // last: starts once everything above exists
};

/**
 * Copies of conflicting versions by file name: sync tools' (Syncthing, Dropbox,
 * Nextcloud) and the engine's own (`<id>.conflict-<time>.json`).
 */
bool isConflictCopyName(std::string_view name);

}  // namespace vantelo::core::watch
