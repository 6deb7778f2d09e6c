/*
 * Keeps page versions in one SQLite file per vault, written by a single background thread.
 * record() only queues a Job under `mutex`; a "save" that comes within `saveGap` of the page's
 * last kept save is held in its SaveState instead, replacing any save held before, and joins the
 * queue when the gap ends, when another reason arrives for that page, or on flush or destruction.
 * The worker pops jobs and stores them under `dbMutex`, pruning the page and, at most once an hour
 * per vault, purging and enforcing the budget. Every read first waits for the queue to drain, so
 * it sees everything recorded before it.
 */
#include "vantelo/core/history_store.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "history/vault_history_db.hpp"

namespace vantelo::core {

namespace {

using history::VaultHistoryDb;

/** Vault ids become file names: only plain ones (letters, digits, `-`, `_`) do. */
bool acceptableVaultId(std::string_view id) {
  // Up to 64 characters from a fixed set, so no `/`, `.` or separator can reach the path built in
  // fileOf.
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

std::int64_t systemNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct Job {
  std::string vaultId;
  std::string pageId;
  std::string text;
  std::string reason;
  std::int64_t at = 0;
};

/** The newest save of a page held back because a save of it was kept less than a minute ago. */
struct SaveState {
  std::int64_t lastKept = 0;
  bool hasKept = false;
  std::optional<Job> held;
};

// One hour: the least time between two maintenance rounds (purge and budget) of the same vault.
constexpr std::int64_t kMaintenanceGapMs = 3'600'000;

}  // namespace

struct HistoryStore::Impl {
  explicit Impl(HistoryStoreOptions given) : options(std::move(given)) {
    if (!options.clock) options.clock = systemNow;
    if (!options.log) {
      options.log = [](std::string_view line) { std::cerr << line << '\n'; };
    }
    logLine = options.log;
    // Started last, once `options` and `logLine` are set, because the thread reads them at once.
    worker = std::thread([this] { work(); });
  }

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      // Held saves are queued before `stopping` is set, and the worker only returns when the queue
      // is empty, so every held save is still written before join() returns.
      releaseAllHeld();
      stopping = true;
    }
    wake.notify_all();
    worker.join();
  }

  std::filesystem::path fileOf(std::string_view vaultId) const {
    if (!acceptableVaultId(vaultId)) return {};
    // An empty path marks an id that names no file; open() turns that into a logged refusal and a
    // null result.
    return options.folder / (std::string(vaultId) + ".sqlite3");
  }

  // Everything below `mutex` guards: the queue, the held saves, the worker's state.
  void releaseHeld(SaveState& state) {
    if (!state.held) return;
    queue.push_back(std::move(*state.held));
    state.held.reset();
  }
  void releaseAllHeld() {
    for (auto& [key, state] : saves) releaseHeld(state);
  }
  /** Held saves whose minute has ended join the queue; the time until the next one ends. */
  std::optional<std::int64_t> releaseDue(std::int64_t now) {
    std::optional<std::int64_t> next;
    const auto gap = options.saveGap.count();
    for (auto& [key, state] : saves) {
      if (!state.held) continue;
      // The held save is released once `gap` has passed since the last kept save, and that moment
      // becomes the new `lastKept`. Example: gap 60000, lastKept 1000, now 50000 gives a wait of
      // 11000 ms; now 61000 releases it.
      if (now - state.lastKept >= gap) {
        state.lastKept = now;
        releaseHeld(state);
      } else {
        const auto wait = state.lastKept + gap - now;
        next = next ? std::min(*next, wait) : wait;
      }
    }
    return next;
  }

  void record(Job job) {
    {
      std::lock_guard lock(mutex);
      // A newline cannot occur in an acceptable vault id, so the combined key cannot be the same
      // for two different (vault, page) pairs.
      auto& state = saves[job.vaultId + '\n' + job.pageId];
      if (job.reason == "save") {
        if (state.hasKept && job.at - state.lastKept < options.saveGap.count()) {
          // Only the newest save within the gap is kept: it replaces any save held before.
          // Example: saves at 0, 10 s and 20 s with a one-minute gap store the first and hold only
          // the third.
          state.held = std::move(job);
          // The worker's timed wait may be longer than this page's minute.
        } else {
          state.held.reset();
          state.hasKept = true;
          state.lastKept = job.at;
          queue.push_back(std::move(job));
        }
      } else {
        // Any other reason first releases the page's held save, so the held text is stored before
        // the version that follows it.
        releaseHeld(state);
        queue.push_back(std::move(job));
      }
    }
    wake.notify_all();
  }

  void drain(std::unique_lock<std::mutex>& lock) {
    // Waits until the worker has nothing queued and is not halfway through a store. The worker
    // signals `idle` each time it finds the queue empty.
    idle.wait(lock, [this] { return queue.empty() && !busy; });
  }

  void flush() {
    std::unique_lock lock(mutex);
    // Held saves are queued without waiting out their gap, so flush() returns only after every
    // recorded version is in its file.
    releaseAllHeld();
    wake.notify_all();
    drain(lock);
  }

  /** Runs `read` on the vault's file once everything recorded before is stored. */
  template <class Result, class Read>
  Result afterQueue(std::string_view vaultId, Result neutral, std::string_view what, Read&& read) {
    {
      std::unique_lock lock(mutex);
      // The queue lock is released before `dbMutex` is taken, so the worker can go on taking jobs
      // while the read runs.
      drain(lock);
    }
    std::lock_guard files(dbMutex);
    try {
      auto* db = open(vaultId);
      return db ? read(*db) : neutral;
    } catch (const std::exception& error) {
      logLine("[history] Failed to " + std::string(what) + ": " + error.what());
      return neutral;
    }
  }

  /** The vault's open file (dbMutex held), or null for an id that names no file. */
  VaultHistoryDb* open(std::string_view vaultId) {
    const auto file = fileOf(vaultId);
    if (file.empty()) {
      logLine("[history] Refusing a vault id that cannot name a file: " + std::string(vaultId));
      return nullptr;
    }
    const std::string key(vaultId);
    if (auto found = dbs.find(key); found != dbs.end()) return found->second.get();
    // The folder is created on first use and always reset to owner-only permissions.
    std::filesystem::create_directories(options.folder);
    std::filesystem::permissions(options.folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    auto db = std::make_unique<VaultHistoryDb>(file, options.snapshotEvery, logLine);
    return dbs.emplace(key, std::move(db)).first->second.get();
  }

  void maintain(const std::string& vaultId, VaultHistoryDb& db, std::int64_t now) {
    auto& last = lastMaintenance[vaultId];
    // A zero `last` means the vault has not been maintained since it was opened or since
    // setBudget, so the first store runs maintenance straight away.
    if (last != 0 && now - last < kMaintenanceGapMs) return;
    last = now;
    db.purgeDeleted(now);
    db.enforceBudget(budget());
  }

  std::uint64_t budget() {
    // The budget is read under `mutex` because setBudget writes it under `mutex`, while store
    // holds only `dbMutex`.
    std::lock_guard lock(mutex);
    return options.budgetBytes;
  }

  void store(const Job& job) {
    std::lock_guard files(dbMutex);
    try {
      auto* db = open(job.vaultId);
      // A refused vault id drops the job without logging again; open() has already logged it.
      if (db == nullptr) return;
      db->add(job.pageId, job.text, job.reason, job.at);
      const auto now = options.clock();
      db->prunePage(job.pageId, now);
      maintain(job.vaultId, *db, now);
    } catch (const std::exception& error) {
      logLine("[history] Failed to keep a version: " + std::string(error.what()));
    }
  }

  void work() {
    std::unique_lock lock(mutex);
    while (true) {
      // Each pass first moves due held saves into the queue and learns how long until the next one
      // is due, which bounds the wait below.
      const auto next = releaseDue(options.clock());
      if (queue.empty()) {
        busy = false;
        idle.notify_all();
        if (stopping) return;
        if (next) {
          // A timed wait so that a held save is released when its gap ends, even if nothing else
          // wakes the worker.
          wake.wait_for(lock, std::chrono::milliseconds(*next));
        } else {
          wake.wait(lock);
        }
        continue;
      }
      busy = true;
      const auto job = std::move(queue.front());
      queue.pop_front();
      // The job is stored without `mutex`, so record() and the read paths are not blocked while a
      // file is written.
      lock.unlock();
      store(job);
      lock.lock();
    }
  }

  HistoryStoreOptions options;
  std::function<void(std::string_view)> logLine;

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Job> queue;
  std::map<std::string, SaveState> saves;
  bool busy = false;
  bool stopping = false;

  std::mutex dbMutex;
  std::map<std::string, std::unique_ptr<VaultHistoryDb>> dbs;
  std::map<std::string, std::int64_t> lastMaintenance;

  std::thread worker;
};

HistoryStore::HistoryStore(HistoryStoreOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

HistoryStore::~HistoryStore() = default;

std::filesystem::path HistoryStore::fileOf(std::string_view vaultId) const {
  return impl_->fileOf(vaultId);
}

void HistoryStore::record(std::string_view vaultId, std::string_view pageId,
                          std::string_view pageText, std::string_view reason) {
  try {
    impl_->record({std::string(vaultId), std::string(pageId), std::string(pageText),
                   std::string(reason), impl_->options.clock()});
  } catch (const std::exception& error) {
    impl_->logLine("[history] Failed to record a version: " + std::string(error.what()));
  }
}

// A held save is the newest text of the page, so it is returned at once, without waiting for the
// queue.
std::optional<std::string> HistoryStore::latest(std::string_view vaultId, std::string_view pageId) {
  {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->saves.find(std::string(vaultId) + '\n' + std::string(pageId));
    if (found != impl_->saves.end() && found->second.held) return found->second.held->text;
  }
  return impl_->afterQueue(vaultId, std::optional<std::string>(), "read a version",
                           [&](VaultHistoryDb& db) { return db.latest(pageId); });
}

std::vector<PageVersion> HistoryStore::versions(std::string_view vaultId, std::string_view pageId) {
  // A held save is part of the list too: keep it first.
  {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->saves.find(std::string(vaultId) + '\n' + std::string(pageId));
    if (found != impl_->saves.end() && found->second.held) {
      // Releasing here counts the held save as kept at its own time, so a later save is compared
      // against that time.
      found->second.lastKept = found->second.held->at;
      impl_->releaseHeld(found->second);
    }
  }
  // Wakes the worker so that the save just released is stored before afterQueue stops waiting.
  impl_->wake.notify_all();
  return impl_->afterQueue(vaultId, std::vector<PageVersion>(), "list versions",
                           [&](VaultHistoryDb& db) { return db.versions(pageId); });
}

std::optional<std::string> HistoryStore::read(std::string_view vaultId, std::string_view pageId,
                                              std::int64_t versionId) {
  return impl_->afterQueue(vaultId, std::optional<std::string>(), "read a version",
                           [&](VaultHistoryDb& db) { return db.read(pageId, versionId); });
}

std::vector<DeletedPage> HistoryStore::deletedPages(std::string_view vaultId) {
  return impl_->afterQueue(vaultId, std::vector<DeletedPage>(), "list deleted pages",
                           [&](VaultHistoryDb& db) { return db.deleted(impl_->options.clock()); });
}

bool HistoryStore::clear(std::string_view vaultId) {
  {
    std::lock_guard lock(impl_->mutex);
    const std::string prefix = std::string(vaultId) + '\n';
    for (auto& [key, state] : impl_->saves) {
      // Held saves of this vault are dropped rather than stored; jobs already queued are still
      // written by the drain in afterQueue and then removed by clear().
      if (key.starts_with(prefix)) state.held.reset();
    }
  }
  return impl_->afterQueue(vaultId, false, "clear history", [](VaultHistoryDb& db) {
    db.clear();
    return true;
  });
}

void HistoryStore::setBudget(std::uint64_t bytes) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->options.budgetBytes = bytes;
  }
  std::lock_guard files(impl_->dbMutex);
  // Clearing the maintenance times makes the next store of each vault apply the new budget
  // straight away.
  impl_->lastMaintenance.clear();
}

void HistoryStore::flush() {
  try {
    impl_->flush();
  } catch (const std::exception& error) {
    impl_->logLine("[history] Failed to flush: " + std::string(error.what()));
  }
}

}  // namespace vantelo::core
