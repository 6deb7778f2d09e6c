#include "vault/json_file_store.hpp"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "vantelo/core/file_limits.hpp"
#include "vantelo/json/json.hpp"
#include "vault/journal_records.hpp"
#include "vault/timestamps.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core {

struct JsonFileStore::Entry {
  FifoMutex mutex;
  // Guarded by `mutex`.
  std::optional<boost::json::value> document;
  std::unique_ptr<DerivedData> derived;
  // Texts made from the document, each with the version it was made from.
  std::unordered_map<std::string, std::pair<std::uint64_t, std::shared_ptr<const std::string>>>
      texts;

  // Held while the file is written (outside `mutex` for deferred writes), so
  // writes of one file land one at a time and in version order.
  std::mutex writeMutex;

  // Guarded by `stateMutex`, held only briefly. `version` counts the changes
  // of the document in memory; `durableVersion` is the latest one known to be
  // on disk. The document has changes waiting while the first is ahead.
  mutable std::mutex stateMutex;
  fs::FileStamp stamp;
  bool stamped = false;
  std::uint64_t version = 0;
  std::uint64_t durableVersion = 0;
  // The file's FileRules::confinedTo; the same for every session of the file.
  std::filesystem::path confinedTo;
  // Why the last background write failed; reported to the next caller.
  std::string backgroundFailure;
  // The file's text as this store last read or wrote it, for merging.
  std::shared_ptr<const std::string> diskText;

  // The change journal. Guarded by `journalMutex`, held only for one append
  // or one trim: the bytes the journal holds, which follow the
  // `journalBase` bytes trimmed away over the file's life (positions stay
  // comparable across trims), and whether a failed append may have left a
  // torn record at its end.
  std::mutex journalMutex;
  std::filesystem::path journalPath;
  std::string journalText;
  std::uint64_t journalBase = 0;
  bool journalTorn = false;
  // Guarded by `mutex`: the journal last read was damaged in the middle.
  bool journalDamaged = false;

  // Set when a session opens the file; used by the background writer too.
  std::function<std::optional<boost::json::value>(
      const boost::json::value&, const boost::json::value&, const boost::json::value&)>
      merge;
  std::size_t maxBytes = 0;

  bool waiting() const {
    std::lock_guard guard(stateMutex);
    return version > durableVersion;
  }
  std::uint64_t currentVersion() const {
    std::lock_guard guard(stateMutex);
    return version;
  }
  std::uint64_t change() {
    std::lock_guard guard(stateMutex);
    return ++version;
  }
  /** The end of the journal as a position that later trims do not move. */
  std::uint64_t journalMark() {
    std::lock_guard guard(journalMutex);
    return journalBase + journalText.size();
  }
  std::filesystem::path confinement() const {
    std::lock_guard guard(stateMutex);
    return confinedTo;
  }
  std::optional<fs::FileStamp> knownStamp() const {
    std::lock_guard guard(stateMutex);
    return stamped ? std::optional(stamp) : std::nullopt;
  }
  void setBackgroundFailure(std::string reason) {
    std::lock_guard guard(stateMutex);
    backgroundFailure = std::move(reason);
  }
  std::string takeBackgroundFailure() {
    std::lock_guard guard(stateMutex);
    return std::exchange(backgroundFailure, {});
  }
  void matchDisk(std::uint64_t written, std::optional<fs::FileStamp> diskStamp,
                 std::shared_ptr<const std::string> text) {
    std::lock_guard guard(stateMutex);
    backgroundFailure.clear();
    durableVersion = std::max(durableVersion, written);
    stamped = diskStamp.has_value();
    if (diskStamp) stamp = *diskStamp;
    diskText = std::move(text);
  }
  /** Memory now holds the disk's version plus changes of its own, which wait for a write. */
  void absorbed(fs::FileStamp diskStamp, std::shared_ptr<const std::string> text) {
    std::lock_guard guard(stateMutex);
    stamp = diskStamp;
    stamped = true;
    diskText = std::move(text);
    ++version;
  }
  std::shared_ptr<const std::string> knownText() const {
    std::lock_guard guard(stateMutex);
    return diskText;
  }
  /** Only for a document without waiting changes: it is read again next time. */
  void forget() {
    document.reset();
    derived.reset();
    texts.clear();
    std::lock_guard guard(stateMutex);
    stamped = false;
    diskText.reset();
  }
  /** Drops the document together with any waiting change, which will not be written. */
  void discard() {
    std::lock_guard writing(writeMutex);
    document.reset();
    derived.reset();
    texts.clear();
    std::lock_guard guard(stateMutex);
    durableVersion = version;
    stamped = false;
    diskText.reset();
  }
};

/** One version of a document on its way to the disk. */
struct JsonFileStore::Write {
  std::filesystem::path path;
  std::shared_ptr<const std::string> text;
  std::uint64_t version;
  // The version carries deferred changes: the disk may have changed under them.
  bool afterWaiting;
  // Like the interface's writeJson, a direct save makes the folder first.
  bool makeFolder;
};

JsonFileStore::JsonFileStore(std::shared_ptr<fs::FileSystem> fileSystem,
                             std::chrono::milliseconds deferredWriteDelay)
    : fileSystem_(std::move(fileSystem)),
      backgroundSink_([](std::string_view line) { std::cerr << line << '\n'; }),
      backgroundLog_(backgroundSink_, kVaultService) {
  if (deferredWriteDelay > std::chrono::milliseconds::zero()) {
    writer_ = std::make_unique<DeferredWriter>(deferredWriteDelay, [this] { flush(); });
  }
}

// At the end of the store an operation stuck on a file must not hold the
// process: what can be written within this time is written.
constexpr std::chrono::seconds kFinalFlushLimit{5};

JsonFileStore::~JsonFileStore() {
  writer_.reset();
  flush(kFinalFlushLimit);
}

JsonFileStore::Session JsonFileStore::open(const std::filesystem::path& path, FileRules rules,
                                           const ServiceLog& log) {
  std::string key = path.lexically_normal().string();
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard guard(tableMutex_);
    auto& slot = entries_[key];
    if (!slot) slot = std::make_shared<Entry>();
    entry = slot;
  }
  entry->mutex.lock();
  {
    std::lock_guard guard(entry->stateMutex);
    entry->confinedTo = rules.confinedTo;
  }
  // Set once, before anything of this file can wait for the background writer.
  if (rules.merge && !entry->merge) {
    entry->merge = rules.merge;
    entry->maxBytes = rules.maxBytes;
  }
  if (!rules.journal.empty()) {
    std::lock_guard guard(entry->journalMutex);
    entry->journalPath = rules.journal;
  }
  return Session(*this, std::move(entry), std::move(key), path, rules, log);
}

void JsonFileStore::release(std::shared_ptr<Entry>& entry, const std::string& key) {
  std::lock_guard guard(tableMutex_);
  // Nobody else holds the entry, and nobody can fetch it while the table is
  // locked: an entry without a cached document can go.
  if (entry.use_count() == 2 && !entry->document) entries_.erase(key);
  entry.reset();
}

void JsonFileStore::flush() {
  std::vector<std::pair<std::string, std::shared_ptr<Entry>>> entries;
  {
    std::lock_guard guard(tableMutex_);
    entries.assign(entries_.begin(), entries_.end());
  }
  for (const auto& [key, entry] : entries) writePending(*entry, key, std::nullopt);
}

bool JsonFileStore::flush(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<std::pair<std::string, std::shared_ptr<Entry>>> entries;
  {
    std::lock_guard guard(tableMutex_);
    entries.assign(entries_.begin(), entries_.end());
  }
  bool complete = true;
  for (const auto& [key, entry] : entries)
    complete = writePending(*entry, key, deadline) && complete;
  return complete;
}

bool JsonFileStore::writePending(Entry& entry, const std::string& key,
                                 std::optional<std::chrono::steady_clock::time_point> deadline) {
  // Checked before queueing for the file, so the pass never waits behind
  // operations on files that have nothing to write.
  if (!entry.waiting()) return true;
  try {
    std::optional<boost::json::value> snapshot;
    std::uint64_t version = 0;
    std::uint64_t journalMark = 0;
    // Operations wait only while the document is copied; turning the copy
    // into text (about ten times longer for a large manifest) and the write
    // run after the session lock is given back. (An arena for the copy was
    // slower here: fresh pages every time, where the heap reuses the last
    // copy's memory.)
    {
      std::unique_lock<FifoMutex> session(entry.mutex, std::defer_lock);
      if (deadline) {
        if (!session.try_lock_until(*deadline)) {
          backgroundLog_(
              "Failed to write JSON file:",
              {key, "an operation still holds the file; its waiting changes were not written"});
          return false;
        }
      } else {
        session.lock();
      }
      if (entry.document && entry.waiting()) {
        absorbDiskVersion(entry, key, backgroundLog_);
        snapshot.emplace(*entry.document);
        version = entry.currentVersion();
        journalMark = entry.journalMark();
      }
    }
    std::optional<Write> write;
    if (snapshot) {
      write = Write{key, std::make_shared<const std::string>(json::stringify(*snapshot, 2)),
                    version, true, false};
      snapshot.reset();
    }
    // A failure is logged and the changes stay in memory for the next try.
    if (write && !writeVersion(entry, *write, backgroundLog_)) {
      entry.setBackgroundFailure("the background write failed");
      return false;
    }
    if (write) trimJournal(entry, journalMark, backgroundLog_);
    return true;
  } catch (const std::exception& error) {
    backgroundLog_("Failed to write JSON file:", {key, error.what()});
    entry.setBackgroundFailure(error.what());
    return false;
  }
}

bool JsonFileStore::wroteStamp(const std::filesystem::path& path, const fs::FileStamp& stamp) {
  std::lock_guard guard(stampsMutex_);
  const auto found = written_.find(path.lexically_normal().string());
  return found != written_.end() && found->second == stamp;
}

void JsonFileStore::sawStamp(const std::filesystem::path& path, const fs::FileStamp& stamp) {
  std::lock_guard guard(stampsMutex_);
  seen_[path.lexically_normal().string()] = stamp;
}

bool JsonFileStore::changedSinceSeen(const std::filesystem::path& path) {
  std::optional<fs::FileStamp> seen;
  {
    std::lock_guard guard(stampsMutex_);
    const auto found = seen_.find(path.lexically_normal().string());
    if (found != seen_.end()) seen = found->second;
  }
  if (!seen) return false;
  try {
    return fileSystem().stamp(path) != *seen;
  } catch (const fs::FsError&) {
    return false;
  }
}

void JsonFileStore::holdWrites(const std::filesystem::path& path, bool held) {
  std::lock_guard guard(stampsMutex_);
  const std::string key = path.lexically_normal().string();
  if (held) {
    held_.insert(key);
  } else {
    held_.erase(key);
  }
}

bool JsonFileStore::writesHeld(const std::filesystem::path& path) {
  std::lock_guard guard(stampsMutex_);
  return held_.contains(path.lexically_normal().string());
}

bool JsonFileStore::writeVersion(Entry& entry, const Write& write, const ServiceLog& log) {
  std::lock_guard writing(entry.writeMutex);
  if (writesHeld(write.path)) {
    log("Failed to write JSON file:",
        {write.path.string(), "writes are held until the vanished pages are restored or accepted"});
    return false;
  }
  {
    std::lock_guard guard(entry.stateMutex);
    if (entry.durableVersion >= write.version) return true;  // a later write carried it
  }
  fs::FileSystem& files = fileSystem();
  if (const auto link = linkBetween(files, entry.confinement(), write.path)) {
    log("Failed to write JSON file:",
        {write.path.string(), "refusing to write through the link " + link->string()});
    return false;
  }
  if (write.afterWaiting && !setForeignVersionAside(entry, write.path, log)) return false;
  try {
    const std::filesystem::path folder = write.path.parent_path();
    // A failure here shows up as the failed write below.
    try {
      if (write.makeFolder && !folder.empty() && !files.exists(folder)) {
        files.createDirectories(folder);
      }
    } catch (const fs::FsError&) {
    }
    files.writeFileAtomic(write.path, *write.text);
  } catch (const fs::FsError& error) {
    log("Failed to write JSON file:", {write.path.string(), error.what()});
    return false;
  }
  std::optional<fs::FileStamp> stamp;
  try {
    stamp = files.stamp(write.path);
    std::lock_guard guard(stampsMutex_);
    written_[write.path.lexically_normal().string()] = *stamp;
    seen_[write.path.lexically_normal().string()] = *stamp;
  } catch (const fs::FsError&) {
    // Written, but its stamp is unknown: a clean document is read again next time.
  }
  entry.matchDisk(write.version, stamp, entry.merge ? write.text : nullptr);
  return true;
}

void JsonFileStore::trimJournal(Entry& entry, std::uint64_t mark, const ServiceLog& log) {
  std::lock_guard guard(entry.journalMutex);
  if (entry.journalPath.empty()) return;
  if (mark <= entry.journalBase && !entry.journalTorn) return;
  const auto held =
      std::min<std::uint64_t>(mark - std::min(mark, entry.journalBase), entry.journalText.size());
  std::string rest = entry.journalText.substr(static_cast<std::size_t>(held));
  // Replaced whole, never cut in place: a crash leaves the old journal or
  // the new one, and records the file already holds replay to no effect.
  try {
    fileSystem().writeFileAtomic(entry.journalPath, rest);
  } catch (const fs::FsError& error) {
    log("Failed to empty the journal:", {entry.journalPath.string(), error.what()});
    return;
  }
  entry.journalText = std::move(rest);
  entry.journalBase += held;
  entry.journalTorn = false;
}

void JsonFileStore::absorbDiskVersion(Entry& entry, const std::filesystem::path& path,
                                      const ServiceLog& log) {
  if (!entry.merge || !entry.document) return;
  const auto known = entry.knownStamp();
  const auto base = entry.knownText();
  if (!known || !base) return;
  fs::FileSystem& files = fileSystem();
  // A link on the way is refused by the write that follows.
  if (linkBetween(files, entry.confinement(), path)) return;
  // Whatever fails here leaves the stamp as it was: the write then sets an
  // unreadable version aside, or finds the file gone.
  try {
    const fs::FileStamp now = files.stamp(path);
    if (now == *known) return;
    auto text = std::make_shared<const std::string>(files.readFile(path, entry.maxBytes));
    const auto theirs = json::parse(*text);
    auto merged = entry.merge(json::parse(*base), *entry.document, theirs);
    if (!merged) return;
    entry.document = std::move(*merged);
    entry.derived.reset();
    entry.texts.clear();
    entry.absorbed(now, std::move(text));
    log("File changed on disk; the changes made here were applied to that version:",
        {path.string()});
  } catch (const fs::FsError&) {
  } catch (const json::ParseError&) {
  }
}

bool JsonFileStore::setForeignVersionAside(const Entry& entry, const std::filesystem::path& path,
                                           const ServiceLog& log) {
  const auto known = entry.knownStamp();
  if (!known) return true;
  fs::FileSystem& files = fileSystem();
  try {
    if (!files.exists(path) || files.stamp(path) == *known) return true;
  } catch (const fs::FsError&) {
    return true;  // gone: nothing to keep
  }
  std::filesystem::path aside = path;
  aside += ".conflict-" + nowFileNameTimestamp();
  try {
    files.rename(path, aside);
  } catch (const fs::FsError& error) {
    log("Failed to move changed file aside:", {path.string(), error.what()});
    return false;
  }
  log("File changed on disk while changes to it were waiting; the other version was moved to:",
      {aside.string()});
  return true;
}

JsonFileStore::Session::Session(JsonFileStore& store, std::shared_ptr<Entry> entry, std::string key,
                                std::filesystem::path path, FileRules rules, const ServiceLog& log)
    : store_(&store),
      entry_(std::move(entry)),
      key_(std::move(key)),
      path_(std::move(path)),
      rules_(rules),
      log_(&log) {}

JsonFileStore::Session::Session(Session&& other) noexcept
    : store_(other.store_),
      entry_(std::move(other.entry_)),
      key_(std::move(other.key_)),
      path_(std::move(other.path_)),
      rules_(other.rules_),
      log_(other.log_),
      status_(other.status_),
      editPending_(other.editPending_),
      editDeferred_(other.editDeferred_) {}

JsonFileStore::Session::~Session() {
  if (!entry_) return;
  if (editPending_) {
    // A change began and was neither written nor accepted for a deferred
    // write: memory may be half changed, so the file is read again.
    if (editDeferred_ && entry_->waiting()) {
      (*log_)("Failed to keep unwritten changes, reading the file again:", {path_.string()});
    }
    entry_->discard();
  } else if (rules_.caching == Caching::none) {
    entry_->forget();
  }
  entry_->mutex.unlock();
  store_->release(entry_, key_);
}

const boost::json::value* JsonFileStore::Session::load() {
  Entry& entry = *entry_;
  if (const auto failure = entry.takeBackgroundFailure(); !failure.empty()) {
    (*log_)("Failed to write JSON file:",
            {path_.string(), "changes waiting from earlier calls are not on disk yet: " + failure});
  }
  if (entry.document && rules_.caching == Caching::keep) {
    // Changes still waiting make memory newer than the disk: it answers,
    // merged with a newer version on disk when the rules know how.
    if (entry.waiting()) {
      store_->absorbDiskVersion(entry, path_, *log_);
      status_ = ReadStatus::ok;
      return &*entry.document;
    }
    try {
      const auto known = entry.knownStamp();
      if (known && store_->fileSystem().stamp(path_) == *known) {
        status_ = ReadStatus::ok;
        return &*entry.document;
      }
    } catch (const fs::FsError&) {
      // Gone or unreadable now: the fresh read below says which.
    }
  }
  entry.forget();
  return readFromDisk();
}

const boost::json::value* JsonFileStore::Session::readFromDisk() {
  Entry& entry = *entry_;
  fs::FileSystem& files = store_->fileSystem();
  if (const auto link = linkBetween(files, entry.confinement(), path_)) {
    status_ = ReadStatus::unreadable;
    (*log_)("Failed to read JSON file:",
            {path_.string(), "refusing to read through the link " + link->string()});
    return nullptr;
  }
  try {
    const fs::FileStamp stamp = files.stamp(path_);
    auto text = std::make_shared<const std::string>(files.readFile(path_, rules_.maxBytes));
    entry.document = json::parse(*text);
    entry.matchDisk(entry.change(), stamp, rules_.merge ? std::move(text) : nullptr);
    store_->sawStamp(path_, stamp);
    if (!rules_.journal.empty() && !replayJournal()) {
      entry.forget();
      return nullptr;
    }
    status_ = ReadStatus::ok;
    return &*entry.document;
  } catch (const fs::FsError& error) {
    status_ = files.exists(path_) ? ReadStatus::unreadable : ReadStatus::missing;
    (*log_)("Failed to read JSON file:", {path_.string(), error.what()});
  } catch (const json::ParseError& error) {
    status_ = ReadStatus::notJson;
    (*log_)("Failed to read JSON file:", {path_.string(), error.what()});
  }
  return nullptr;
}

void JsonFileStore::Session::writeWaitingChanges() {
  Entry& entry = *entry_;
  if (!entry.document || !entry.waiting()) return;
  // Changes the journal holds are safe whatever this change's write does;
  // the others waiting there lose nothing if that write fails and drops them.
  if (store_->writer_ && !rules_.journal.empty()) return;
  store_->absorbDiskVersion(entry, path_, *log_);
  const Write write{path_, std::make_shared<const std::string>(json::stringify(*entry.document, 2)),
                    entry.currentVersion(), true, false};
  if (!store_->writeVersion(entry, write, *log_)) {
    throw std::runtime_error("earlier changes to " + path_.string() + " could not be written");
  }
}

bool JsonFileStore::Session::replayJournal() {
  Entry& entry = *entry_;
  fs::FileSystem& files = store_->fileSystem();
  const std::filesystem::path& journalPath = rules_.journal;
  std::lock_guard guard(entry.journalMutex);
  std::string text;
  try {
    if (const auto link = linkBetween(files, entry.confinement(), journalPath)) {
      throw fs::FsError("refusing to read through the link " + link->string());
    }
    if (!files.exists(journalPath)) {
      entry.journalText.clear();
      return true;
    }
    text = files.readFile(journalPath, kMaxJournalBytes);
  } catch (const fs::FsError& error) {
    status_ = ReadStatus::unreadable;
    (*log_)("Failed to read JSON file:", {journalPath.string(), error.what()});
    return false;
  }
  const auto read = journal::readRecords(text);
  const auto damagedInTheMiddle = [&](std::string_view why) {
    entry.journalDamaged = true;
    status_ = ReadStatus::notJson;
    (*log_)("Failed to read JSON file:",
            {path_.string(), "its journal " + journalPath.string() + " " + std::string(why)});
    return false;
  };
  if (read.damage == journal::Damage::middle) {
    return damagedInTheMiddle("is damaged in the middle");
  }
  try {
    for (const auto payload : read.payloads) rules_.replay(*entry.document, json::parse(payload));
  } catch (const std::exception& error) {
    return damagedInTheMiddle(std::string("holds a record that does not apply: ") + error.what());
  }
  entry.journalText = text.substr(0, read.wholeBytes);
  if (read.damage == journal::Damage::tail) {
    // The last append of a process that died: never acknowledged, so cut.
    try {
      files.writeFileAtomic(journalPath, entry.journalText);
      (*log_)("The journal ended in an unfinished record; it was cut after its last whole record:",
              {journalPath.string(), std::to_string(text.size() - read.wholeBytes) + " bytes"});
    } catch (const fs::FsError& error) {
      // Appends wait until a whole write replaces it.
      entry.journalTorn = true;
      (*log_)("Failed to cut the journal's unfinished record:",
              {journalPath.string(), error.what()});
    }
  }
  if (!read.payloads.empty()) {
    entry.change();  // ahead of the disk: the background writer writes it out
    entry.derived.reset();
    entry.texts.clear();
    (*log_)("Changes replayed from the journal:",
            {journalPath.string(), std::to_string(read.payloads.size()) + " records"});
    if (store_->writer_) store_->writer_->schedule();
  }
  return true;
}

bool JsonFileStore::Session::saveJournaled(std::string_view record) {
  Entry& entry = *entry_;
  if (!store_->writer_ || rules_.caching != Caching::keep || rules_.journal.empty() ||
      store_->writesHeld(path_)) {
    return save();
  }
  fs::FileSystem& files = store_->fileSystem();
  if (!files.isWritable(path_)) {
    (*log_)("Failed to write JSON file:", {path_.string(), "the file or its folder is read-only"});
    return false;
  }
  const std::string framed = journal::framedRecord(record);
  bool appended = false;
  bool writeOutNow = false;
  {
    std::lock_guard guard(entry.journalMutex);
    if (!entry.journalTorn) {
      try {
        if (const auto link = linkBetween(files, entry.confinement(), rules_.journal)) {
          throw fs::FsError("refusing to write through the link " + link->string());
        }
        files.appendFileSynced(rules_.journal, framed);
        entry.journalText += framed;
        appended = true;
        writeOutNow = entry.journalText.size() >= kJournalWriteOutBytes;
      } catch (const fs::FsError& error) {
        // Part of the record may be there: nothing is appended after it
        // until a whole write of the journal replaces it.
        entry.journalTorn = true;
        (*log_)("Failed to append to the journal, writing the whole file instead:",
                {rules_.journal.string(), error.what()});
      }
    }
  }
  if (!appended) return save();
  entry.change();
  editPending_ = false;
  status_ = ReadStatus::ok;
  if (writeOutNow) {
    store_->writer_->scheduleNow();
  } else {
    store_->writer_->schedule();
  }
  return true;
}

boost::json::value& JsonFileStore::Session::edit() {
  entry_->texts.clear();
  writeWaitingChanges();
  entry_->derived.reset();
  editPending_ = true;
  return entry_->document.value();
}

const boost::json::value& JsonFileStore::Session::current() const {
  return entry_->document.value();
}

boost::json::value& JsonFileStore::Session::editKeepingDerived() {
  entry_->texts.clear();
  writeWaitingChanges();
  editPending_ = true;
  return entry_->document.value();
}

boost::json::value& JsonFileStore::Session::editDeferred() {
  entry_->texts.clear();
  editPending_ = true;
  editDeferred_ = true;
  return entry_->document.value();
}

bool JsonFileStore::Session::save() {
  Entry& entry = *entry_;
  // A file that merges is checked even without waiting changes: another
  // writer may have replaced it since this session read it.
  store_->absorbDiskVersion(entry, path_, *log_);
  auto text = std::make_shared<const std::string>(json::stringify(entry.document.value(), 2));
  // A file the store would refuse to read back is never written: the
  // previous file stays, and the caller hears why.
  if (text->size() > rules_.maxBytes) {
    (*log_)("Failed to write JSON file:",
            {path_.string(), "it would be " + std::to_string(text->size()) +
                                 " bytes, above the limit of " + std::to_string(rules_.maxBytes) +
                                 " bytes for this file"});
    return false;
  }
  const bool afterWaiting = entry.waiting() || static_cast<bool>(rules_.merge);
  const std::uint64_t version = entry.change();
  const std::uint64_t journalMark = entry.journalMark();
  const Write write{path_, std::move(text), version, afterWaiting, rules_.createsFolder};
  if (!store_->writeVersion(entry, write, *log_)) return false;
  store_->trimJournal(entry, journalMark, *log_);
  editPending_ = false;
  status_ = ReadStatus::ok;
  return true;
}

bool JsonFileStore::Session::saveDeferred() {
  if (!store_->writer_ || rules_.caching != Caching::keep) return save();
  if (!store_->fileSystem().isWritable(path_)) {
    (*log_)("Failed to write JSON file:", {path_.string(), "the file or its folder is read-only"});
    return false;
  }
  entry_->change();
  editPending_ = false;
  store_->writer_->schedule();
  return true;
}

bool JsonFileStore::Session::write(boost::json::value document) {
  entry_->forget();
  entry_->document = std::move(document);
  editPending_ = true;
  return save();
}

std::optional<std::filesystem::path> JsonFileStore::Session::moveAside() {
  std::filesystem::path aside = path_;
  aside += ".damaged-" + nowFileNameTimestamp();
  try {
    store_->fileSystem().rename(path_, aside);
    entry_->forget();
    if (entry_->journalDamaged) moveJournalAside();
    return aside;
  } catch (const fs::FsError& error) {
    (*log_)("Failed to move damaged file aside:", {path_.string(), error.what()});
    return std::nullopt;
  }
}

void JsonFileStore::Session::moveJournalAside() {
  Entry& entry = *entry_;
  std::lock_guard guard(entry.journalMutex);
  std::filesystem::path aside = rules_.journal;
  aside += ".damaged-" + nowFileNameTimestamp();
  try {
    store_->fileSystem().rename(rules_.journal, aside);
  } catch (const fs::FsError& error) {
    (*log_)("Failed to move damaged file aside:", {rules_.journal.string(), error.what()});
    return;
  }
  (*log_)("Damaged journal moved aside to:", {aside.string()});
  entry.journalDamaged = false;
  entry.journalText.clear();
  entry.journalTorn = false;
}

void JsonFileStore::Session::discard() {
  entry_->discard();
  editPending_ = false;
}

std::shared_ptr<const std::string> JsonFileStore::Session::madeText(
    const std::string& key, const std::function<std::string(const boost::json::value&)>& make) {
  Entry& entry = *entry_;
  const boost::json::value& document = entry.document.value();
  // A change under way is not yet a version of its own: nothing is kept.
  if (editPending_) return std::make_shared<const std::string>(make(document));
  const std::uint64_t version = entry.currentVersion();
  auto& [madeFrom, text] = entry.texts[key];
  if (!text || madeFrom != version) {
    text = std::make_shared<const std::string>(make(document));
    madeFrom = version;
  }
  return text;
}

DerivedData* JsonFileStore::Session::derived() const { return entry_->derived.get(); }

void JsonFileStore::Session::setDerived(std::unique_ptr<DerivedData> data) {
  entry_->derived = std::move(data);
}

}  // namespace vantelo::core
