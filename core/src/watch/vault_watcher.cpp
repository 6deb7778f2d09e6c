/*
 * Runs a background thread that reads inotify events for the vault folder and its `.vantelo/`
 * folder, waits for them to settle, then compares file stamps with the last ones seen to report
 * changes the engine did not write. run() takes baseline stamps, then loops on poll over the
 * inotify descriptor and a stop pipe. readEvents collects touched file keys or asks for a rescan.
 * checkBatch stats those files, updates seen_, sorts page ids into changed, appeared and removed
 * against the manifest's listed pages, and decides whether writes must be held. The destructor
 * wakes poll through the pipe and joins the thread before closing descriptors.
 */
#include "watch/vault_watcher.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include "vault/vault_layout.hpp"

namespace vantelo::core::watch {

namespace {

// IN_ONLYDIR makes a watch fail unless the path is a directory; the *_SELF bits and IN_UNMOUNT let
// readEvents notice a watched folder itself going away.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                      IN_CREATE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                      IN_UNMOUNT | IN_ONLYDIR;
// While the vault folder is gone, it is looked for again this often.
constexpr int kRetryMs = 1000;

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Each byte goes through unsigned char, because passing a negative char to std::tolower is
// undefined.
std::string lowered(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// A page file is an engine id followed by ".json"; 5 is the length of ".json", so "abc.json" has
// "abc" checked by isEngineId.
bool isPageFileName(std::string_view name) {
  return endsWith(name, ".json") && isEngineId(name.substr(0, name.size() - 5));
}

}  // namespace

// Matching is case-insensitive, so "Notes (Conflicted Copy).json" matches once lowered.
bool isConflictCopyName(std::string_view name) {
  const std::string lower = lowered(name);
  // The last: the engine's own copy of a page version it found changed under a save.
  return lower.find(".sync-conflict-") != std::string::npos ||
         lower.find("conflicted copy") != std::string::npos ||
         lower.find(".conflict-") != std::string::npos;
}

VaultWatcher::VaultWatcher(fs::FileSystem& files, std::filesystem::path vaultFolder, Hooks hooks,
                           std::chrono::milliseconds settle)
    : files_(files), folder_(std::move(vaultFolder)), hooks_(std::move(hooks)), settle_(settle) {
  // Non-blocking, so readEvents can drain the queue until read reports nothing left.
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // On failure both ends are set to -1, so the thread is not started and the destructor's close
  // loop skips them.
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) stopPipe_[0] = stopPipe_[1] = -1;
  // The watches exist before run() takes its baseline stamps, so no change can fall between the
  // two.
  addWatches();
  // The thread starts only when both the inotify descriptor and the stop pipe exist; otherwise
  // nothing is ever reported.
  if (inotify_ >= 0 && stopPipe_[0] >= 0) thread_ = std::thread([this] { run(); });
}

VaultWatcher::~VaultWatcher() {
  if (thread_.joinable()) {
    const char stop = 1;
    // One byte on the pipe gives poll in run() an event on fds[1], and run() then returns; the
    // join waits for any batch being checked.
    [[maybe_unused]] const auto written = ::write(stopPipe_[1], &stop, 1);
    thread_.join();
  }
  // Closed only after the join, so the thread never polls or reads a closed descriptor.
  for (const int fd : {inotify_, stopPipe_[0], stopPipe_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

// key.first picks `.vantelo/` (through vaultMetaDir) over the vault folder, and the name is
// appended as it is.
std::filesystem::path VaultWatcher::pathOf(const FileKey& key) const {
  return key.first ? vaultMetaDir(folder_.string()) / key.second : folder_ / key.second;
}

// A watch is added only while its descriptor is -1, so calling this on every poll timeout costs
// nothing once both exist. A missing `.vantelo/` leaves metaWatch_ at -1 but still returns true;
// only the vault folder's absence gives false.
bool VaultWatcher::addWatches() {
  if (folderWatch_ < 0) {
    folderWatch_ = ::inotify_add_watch(inotify_, folder_.c_str(), kFileEvents);
    if (folderWatch_ < 0) return false;
  }
  if (metaWatch_ < 0) {
    metaWatch_ = ::inotify_add_watch(inotify_, vaultMetaDir(folder_.string()).c_str(), kFileEvents);
  }
  return true;
}

// Unites the files listed now in both folders with every path in seen_, so files that have
// vanished are still checked and can be reported as removed. A folder that cannot be listed adds
// nothing instead of throwing.
std::set<VaultWatcher::FileKey> VaultWatcher::everyFile() {
  std::set<FileKey> keys;
  for (const bool meta : {false, true}) {
    try {
      for (const auto& entry :
           files_.listDirectory(meta ? vaultMetaDir(folder_.string()) : folder_)) {
        if (entry.isFile) keys.emplace(meta, entry.name);
      }
    } catch (const fs::FsError&) {
    }
  }
  // Files seen before that are gone now.
  const std::string meta = vaultMetaDir(folder_.string()).string() + "/";
  for (const auto& [path, stamp] : seen_) {
    // A seen_ path belongs to `.vantelo/` when it starts with that folder's path plus "/"; only
    // the file name is kept, since pathOf rebuilds the full path.
    const bool inMeta = path.starts_with(meta);
    keys.emplace(inMeta, std::filesystem::path(path).filename().string());
  }
  return keys;
}

// Drains the descriptor until read returns 0 or -1 (once the queue is empty); the buffer is
// aligned so each inotify_event can be read where it lies.
void VaultWatcher::readEvents(std::set<FileKey>& touched, bool& rescan) {
  alignas(inotify_event) std::array<char, 16384> buffer{};
  for (;;) {
    const ssize_t length = ::read(inotify_, buffer.data(), buffer.size());
    if (length <= 0) return;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      // A record is the header plus `len` bytes of padded name; advancing before any `continue`
      // keeps the loop from reading the same record again.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // After an overflow, events were lost, so only a comparison of every file can be trusted.
      if ((event->mask & IN_Q_OVERFLOW) != 0) rescan = true;
      const bool self =
          (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) != 0;
      // When the folder itself is deleted, moved or unmounted, its watch is removed (IN_IGNORED
      // means the kernel already removed it) and set to -1 so that addWatches retries it.
      if (event->wd == folderWatch_ && self) {
        // The watch ends with the folder: it is added again when the folder returns.
        if ((event->mask & IN_IGNORED) == 0) ::inotify_rm_watch(inotify_, folderWatch_);
        folderWatch_ = -1;
        rescan = true;
        continue;
      }
      if (event->wd == metaWatch_ && self) {
        if ((event->mask & IN_IGNORED) == 0) ::inotify_rm_watch(inotify_, metaWatch_);
        metaWatch_ = -1;
        rescan = true;
        continue;
      }
      // Events about a watched folder itself carry no name, so they add nothing to touched.
      if (event->len == 0) continue;
      const std::string name(event->name);
      if (event->wd == folderWatch_ && name == kMetaDirName) {
        // `.vantelo/` came (back): watched again and compared whole.
        rescan = true;
        continue;
      }
      touched.emplace(event->wd == metaWatch_, name);
    }
  }
}

void VaultWatcher::run() {
  // The stamps to compare with, taken after the watches exist: a change
  // made meanwhile is either in them or queued as an event.
  for (const auto& key : everyFile()) {
    try {
      // A file that vanished between listing and stat is skipped; being absent from seen_, its
      // absence is never reported later.
      seen_[pathOf(key).string()] = files_.stamp(pathOf(key));
    } catch (const fs::FsError&) {
    }
  }
  std::set<FileKey> touched;
  bool rescan = false;
  bool pending = false;
  for (;;) {
    // Index 0 is inotify and index 1 is the stop pipe; the array is rebuilt on each turn because
    // poll writes revents.
    std::array<pollfd, 2> fds{pollfd{inotify_, POLLIN, 0}, pollfd{stopPipe_[0], POLLIN, 0}};
    // Waits forever when idle, waits settle_ while events are pending, and waits at most kRetryMs
    // while a watch is missing. With a settle of 200 ms and the folder gone the wait is 200; idle
    // with the folder gone it is 1000.
    int timeout = -1;
    if (pending) timeout = static_cast<int>(settle_.count());
    if (folderWatch_ < 0 || metaWatch_ < 0)
      timeout = timeout < 0 ? kRetryMs : std::min(timeout, kRetryMs);
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    // EINTR just loops again; any other poll error ends the thread.
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
    if (ready > 0 && fds[0].revents != 0) {
      readEvents(touched, rescan);
      // Each new burst restarts the wait, so a steady stream of events postpones the check until
      // it pauses for settle_.
      pending = true;
      continue;  // settle: check once the events stop for a while
    }
    // When the vault folder's watch has just come back, every file is compared, since nothing was
    // seen while it was gone.
    const bool hadFolder = folderWatch_ >= 0;
    const bool haveFolder = addWatches();
    if (!hadFolder && haveFolder) rescan = true;
    // On a plain timeout there is nothing to check unless events are pending, a rescan is due, or
    // the folder's presence differs from the last report; haveFolder == !folderWasGone_ means it
    // does not differ.
    if (!pending && !rescan && haveFolder == !folderWasGone_) continue;
    // touched is moved out and left empty for the next batch, and !haveFolder tells checkBatch
    // that the folder is gone.
    checkBatch(std::exchange(touched, {}), rescan, !haveFolder);
    rescan = false;
    pending = false;
  }
}

// A new file, or a stamp that differs from seen_, counts as a change unless isOwnWrite claims it.
// A file that is gone counts as removed only if seen_ had it.
void VaultWatcher::checkBatch(std::set<FileKey> touched, bool everything, bool folderGone) {
  OutsideChange change;
  change.vaultPath = folder_.string();
  if (everything) touched = everyFile();
  std::vector<std::string> changedIds;
  std::vector<std::string> removedIds;
  bool manifestGone = false;
  for (const auto& key : touched) {
    // Only page files in the vault folder, the manifest in `.vantelo/` and conflict copies in
    // either folder are looked at.
    const bool page = !key.first && isPageFileName(key.second);
    const bool manifest = key.first && key.second == kManifestName;
    const bool copy = isConflictCopyName(key.second);
    if (!page && !manifest && !copy) continue;
    const std::filesystem::path path = pathOf(key);
    std::optional<fs::FileStamp> stamp;
    try {
      stamp = files_.stamp(path);
    } catch (const fs::FsError&) {
    }
    // Stripping ".json" gives the id, so "abc.json" yields "abc".
    const std::string id = page ? key.second.substr(0, key.second.size() - 5) : std::string();
    if (!stamp) {
      // A file that was never seen (for example, created and deleted within one settle wait)
      // produces no report.
      if (seen_.erase(path.string()) == 0) continue;
      if (page) removedIds.push_back(id);
      if (manifest) manifestGone = true;
      continue;
    }
    auto [slot, isNew] = seen_.try_emplace(path.string(), *stamp);
    // A touch that left the same stamp is not a change.
    if (!isNew && slot->second == *stamp) continue;
    slot->second = *stamp;
    // A conflict copy is reported only when it first appears, not when it is edited later.
    if (copy) {
      if (isNew) change.conflictCopies.push_back(key.second);
      continue;
    }
    // This check comes after seen_ is updated, so the engine's own write becomes the new baseline
    // without being reported.
    if (hooks_.isOwnWrite && hooks_.isOwnWrite(path, *stamp)) continue;
    if (page) changedIds.push_back(id);
    if (manifest) change.manifestChanged = true;
  }
  // The listed pages are a set built from the whole manifest under its lock:
  // only asked for when a page file changed or vanished (now or within the
  // window), not for every batch of the engine's own writes.
  const bool pagesTouched = !changedIds.empty() || !removedIds.empty() ||
                            vanished_.countAt(VanishedWindow::Clock::now()) > 0;
  // listed stays empty when the hook is missing, returns nothing, or no page file is involved.
  const auto listed = hooks_.listedPages && pagesTouched ? hooks_.listedPages() : std::nullopt;
  // Without a list, every changed page counts as changed; with one, a page that the list lacks
  // counts as appeared.
  for (auto& id : changedIds) {
    (listed && !listed->contains(id) ? change.appeared : change.changed).push_back(std::move(id));
  }
  for (auto& id : removedIds) {
    // The engine's own deletions take the entry out of the manifest first.
    if (!listed || listed->contains(id)) change.removed.push_back(std::move(id));
  }
  const auto now = VanishedWindow::Clock::now();
  // Removals join the window before the check, so removals spread over several batches within 30
  // seconds add up.
  vanished_.add(now, change.removed.size());
  // Without a list the count is 0, so 5 pages vanished within the window already make a mass
  // deletion, since 5 * 100 >= 0.
  const std::size_t listedCount = listed ? listed->size() : 0;
  change.writesHeld =
      folderGone || manifestGone || isMassDeletion(vanished_.countAt(now), listedCount);
  // A change in the folder's presence is reported once, as a manifest change, both when it leaves
  // and when it returns.
  if (folderGone != folderWasGone_) {
    change.manifestChanged = true;
    folderWasGone_ = folderGone;
  }
  // Once writes are held, the window starts over, so the same vanishings do not hold them again.
  if (change.writesHeld) vanished_.clear();
  const bool anything = change.manifestChanged || change.writesHeld || !change.changed.empty() ||
                        !change.removed.empty() || !change.appeared.empty() ||
                        !change.conflictCopies.empty();
  if (anything && hooks_.report) hooks_.report(change);
}

}  // namespace vantelo::core::watch
