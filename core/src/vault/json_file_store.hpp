#pragma once
// Every JSON file of the engine is read and written through this store.
//
// A session gives one caller exclusive access to one file; sessions on the
// same file are served in the order they were opened, so read-modify-write
// sequences never interleave and writes apply in call order. Files opened with
// Caching::keep (manifests, the registry) stay parsed in memory between
// sessions; each load compares the file's stamp (size, mtime, inode) with the
// cached one and re-reads only when the file changed on disk. A cached
// document is changed in place and written whole; if a change is not written
// successfully the cached copy is dropped, so memory never drifts from disk.
//
// Changes whose loss in a crash loses no user content (derived data, moves
// into the trash) may be saved deferred: the cached document takes them at
// once and answers every later read, and a background writer puts the whole
// document on disk after a short delay, coalescing the changes of that delay
// into one write. While such changes wait, the stamp check is skipped (the
// memory is newer than the disk); if the file did change on disk meanwhile,
// that other version is renamed aside ("<name>.conflict-<time>") before the
// write, never overwritten, unless the file's rules know how to merge: then
// the changes made here since the disk was last seen are applied again on top
// of the other version (by `merge`, against the text last read or written),
// and only a version that cannot be read or merged is set aside. A change saved at once first
// writes whatever waits, so a failure of its own write drops only its own change. A failed
// background write keeps the changes in memory for the next pass, and the
// next operation on that file says so in its own log, so the failure reaches
// a caller instead of only stderr.
//
// A file with a journal (the manifests) takes changes of every kind that
// way: each is made durable by a small record appended to the journal and
// synced before the caller hears of it, the whole file follows in the
// background once changes pause, and the journal then keeps only what came
// after. Reading the file replays the journal a crash left; a torn record at
// its end (an append that never finished, so never acknowledged) is cut, a
// journal damaged before its end makes the file unreadable (and is set aside
// with it), never half applied.

#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "vantelo/fs/file_system.hpp"
#include "vault/deferred_writer.hpp"
#include "vault/fifo_mutex.hpp"
#include "vault/service_log.hpp"

namespace vantelo::core {

/**
 * `unreadable` covers files the engine refuses to read: too large, or not a
 * regular file. `notJson` covers files that are there but damaged.
 */
enum class ReadStatus { ok, missing, unreadable, notJson };

/** Working data computed from a cached document; dropped whenever the document is re-read or lost.
 */
struct DerivedData {
  virtual ~DerivedData() = default;
};

class JsonFileStore {
 public:
  enum class Caching { keep, none };
  /** How one file is handled. */
  struct FileRules {
    Caching caching = Caching::none;
    /** Larger files are refused as unreadable, and a save that would make one is refused. */
    std::size_t maxBytes = 0;
    /**
     * Whether a save creates the file's missing folder. Vault files never do:
     * a vault folder deleted while open must not come back holding one file.
     */
    bool createsFolder = false;
    /**
     * The folder the file must lie in with no symbolic link between them:
     * a vault's files are refused (never read, written or replaced) when a
     * link stands for the file or a folder on its way, since it could lead
     * anywhere. Empty for files outside any vault.
     */
    std::filesystem::path confinedTo;
    /**
     * Applies the changes between `base` (the file as this store last saw
     * it) and `ours` (memory) on top of `theirs` (the file as it is now on
     * disk), or nothing when `theirs` cannot be worked on. Without it, a file
     * changed under waiting changes is set aside.
     */
    std::function<std::optional<boost::json::value>(const boost::json::value& base,
                                                    const boost::json::value& ours,
                                                    const boost::json::value& theirs)>
        merge;
    /**
     * The file's change journal beside it (empty: none), and how one of its
     * records is applied to the document. See saveJournaled().
     */
    std::filesystem::path journal;
    std::function<void(boost::json::value& document, const boost::json::value& record)> replay;
  };
  class Session;

  /** A zero delay makes deferred saves write at once, like every other save. */
  explicit JsonFileStore(std::shared_ptr<fs::FileSystem> fileSystem,
                         std::chrono::milliseconds deferredWriteDelay = {});
  /** Writes what still waits. */
  ~JsonFileStore();
  JsonFileStore(const JsonFileStore&) = delete;
  JsonFileStore& operator=(const JsonFileStore&) = delete;

  /** Waits for earlier sessions on the same file, then grants access until the session ends. */
  Session open(const std::filesystem::path& path, FileRules rules, const ServiceLog& log);

  fs::FileSystem& fileSystem() const { return *fileSystem_; }

  /**
   * Whether `path` changed on disk since this store last read or wrote it;
   * false for a file it never saw or one that is gone.
   */
  bool changedSinceSeen(const std::filesystem::path& path);
  /** Whether this store's last write of `path` left the file with `stamp`. */
  bool wroteStamp(const std::filesystem::path& path, const fs::FileStamp& stamp);
  /**
   * Refuses (held) or allows again every write of `path`: changes keep
   * waiting in memory meanwhile. For a manifest whose pages vanished, until
   * the user decides what happens to their entries.
   */
  void sawStamp(const std::filesystem::path& path, const fs::FileStamp& stamp);
  void holdWrites(const std::filesystem::path& path, bool held);
  bool writesHeld(const std::filesystem::path& path);

  /** Writes every document with deferred changes now and returns when they are on disk. */
  void flush();
  /**
   * Like flush(), but waits at most `limit` for operations that hold a file:
   * a file still busy then is skipped (logged). True when nothing was left
   * unwritten. For the end of the process, which must not hang on one stuck call.
   */
  bool flush(std::chrono::milliseconds limit);

 private:
  struct Entry;
  struct Write;
  void release(std::shared_ptr<Entry>& entry, const std::string& key);
  /** False when the entry's changes stay unwritten (busy past the deadline, or a failed write). */
  bool writePending(Entry& entry, const std::string& key,
                    std::optional<std::chrono::steady_clock::time_point> deadline);
  /** Writes one version of a document; older versions never land after newer ones. */
  bool writeVersion(Entry& entry, const Write& write, const ServiceLog& log);
  /**
   * With the file's session lock held: when the file changed on disk and its
   * rules merge, memory becomes the merge of both sides, waiting for its write.
   */
  void absorbDiskVersion(Entry& entry, const std::filesystem::path& path, const ServiceLog& log);
  /**
   * After a write that holds every journal record before `mark`: the journal
   * keeps only the records after it.
   */
  void trimJournal(Entry& entry, std::uint64_t mark, const ServiceLog& log);
  bool setForeignVersionAside(const Entry& entry, const std::filesystem::path& path,
                              const ServiceLog& log);

  std::shared_ptr<fs::FileSystem> fileSystem_;
  std::mutex tableMutex_;
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
  // Deferred writes have no caller to report to: their lines go to stderr.
  LogSink backgroundSink_;
  ServiceLog backgroundLog_;
  std::mutex stampsMutex_;
  // Guarded by `stampsMutex_`: the stamp each file had after this store wrote it.
  std::unordered_map<std::string, fs::FileStamp> written_;
  // The stamp each file had when this store last read or wrote it.
  std::unordered_map<std::string, fs::FileStamp> seen_;
  std::unordered_set<std::string> held_;
  std::unique_ptr<DeferredWriter> writer_;  // last: its thread uses everything above
};

class JsonFileStore::Session {
 public:
  Session(Session&& other) noexcept;
  Session& operator=(Session&&) = delete;
  ~Session();

  const std::filesystem::path& path() const { return path_; }

  /**
   * The file's document, or null when it is missing, unreadable or not JSON
   * (status() tells which); a failure logs "Failed to read JSON file:".
   */
  const boost::json::value* load();
  ReadStatus status() const { return status_; }

  /**
   * The loaded document for a change in place. Unless save() then succeeds,
   * the cached copy is dropped when the session ends. Drops derived data.
   */
  boost::json::value& edit();
  /** The document as an edit under way left it; only after load() succeeded. */
  const boost::json::value& current() const;
  /** Like edit(), for the owner of the derived data, who keeps it in step itself. */
  boost::json::value& editKeepingDerived();
  /** Like editKeepingDerived(), for a change that saveDeferred() will save. */
  boost::json::value& editDeferred();

  /** Writes the edited document. False (logged "Failed to write JSON file:") leaves the old file.
   */
  bool save();
  /**
   * Keeps the edited document as the current one and leaves the write to the
   * background writer; true. Only for changes whose loss in a crash loses no
   * user content. Writes at once (like save()) when the store has no delay.
   * A file that cannot be written (read-only, or in a read-only folder) is
   * refused up front: false, logged, instead of a promise the background
   * writer cannot keep.
   */
  bool saveDeferred();
  /**
   * Makes the edited document's change durable by appending `record` (what
   * changed, which FileRules::replay can apply again) to the file's journal
   * and syncing that small write, then leaves the whole file to the
   * background writer, which empties the journal once the file holds the
   * change. Reading the file again replays what the journal still holds. A
   * journal that cannot be written falls back to save(). Like save() where
   * the store has no delay or the file no journal.
   */
  bool saveJournaled(std::string_view record);
  /** Writes a whole new document, which becomes the cached one. */
  bool write(boost::json::value document);

  /** Renames the file aside as "<name>.damaged-<time>"; the new path, or nothing (logged) on
   * failure. */
  std::optional<std::filesystem::path> moveAside();
  /** Drops the document and any change still waiting for its write (the file is going away). */
  void discard();

  /**
   * `make(document)` for the loaded document, kept under `key` until the
   * document changes or is read again: an unchanged document is turned into
   * the same text once (a 100,000-page list serialised for every caller
   * costs more than reading it). Only for a session whose load() succeeded.
   */
  std::shared_ptr<const std::string> madeText(
      const std::string& key, const std::function<std::string(const boost::json::value&)>& make);

  DerivedData* derived() const;
  void setDerived(std::unique_ptr<DerivedData> data);

 private:
  friend class JsonFileStore;
  Session(JsonFileStore& store, std::shared_ptr<Entry> entry, std::string key,
          std::filesystem::path path, FileRules rules, const ServiceLog& log);
  const boost::json::value* readFromDisk();
  /** Writes what deferred saves left waiting; throws when that fails. */
  void writeWaitingChanges();
  /** Applies what the journal holds to the document just read; false when it cannot be. */
  bool replayJournal();
  /** Renames a journal found damaged aside as "<name>.damaged-<time>", beside the manifest. */
  void moveJournalAside();

  JsonFileStore* store_;
  std::shared_ptr<Entry> entry_;
  std::string key_;
  std::filesystem::path path_;
  FileRules rules_;
  const ServiceLog* log_;
  ReadStatus status_ = ReadStatus::missing;
  bool editPending_ = false;
  bool editDeferred_ = false;
};

}  // namespace vantelo::core
