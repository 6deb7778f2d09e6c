/*
 * Keeps one SQLite full-text index per vault and answers queries against it. Callers record work
 * under Impl's mutex (page ids to refresh, a full reconcile, vault ids whose files go) and notify
 * wake. A single worker thread takes that work one vault at a time, reads pages through the
 * attached engine and writes them in batches with the lock released. Queries run on the caller's
 * thread, borrowing a reader from the index and reading progress counters the worker updates
 * atomically. VaultState is held by shared_ptr, so the worker or a query keeps using one after
 * vaultDataDeleted drops it from the map.
 */
#include "vantelo/core/search_service.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_set>

#include "search/index_file.hpp"
#include "search/index_reader.hpp"
#include "search/page_source.hpp"
#include "search/query_text.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core {

using namespace search;

namespace {

// Pages written per transaction while building: large enough to be quick,
// small enough that queries see progress and saves are not kept waiting.
constexpr std::size_t kBatchPages = 500;

// Used when no sink is given, so log can be called without a null check.
const LogSink kNoLog = [](std::string_view) {};

/** Vault ids become file names: ids of another shape are hashed to one that is safe. */
std::string indexFileName(const std::string& vaultId) {
  // Ids that fail isEngineId are replaced by a decimal std::hash value, so no character of such an
  // id reaches the path.
  if (isEngineId(vaultId)) return vaultId + ".sqlite3";
  return "vault-" + std::to_string(std::hash<std::string>{}(vaultId)) + ".sqlite3";
}

// A page needs reindexing when any of title, parent, update time or file stamp differs from what
// the index recorded.
bool samePage(const IndexedPage& indexed, const LivePage& live, const fs::FileStamp& stamp) {
  return indexed.title == live.title && indexed.parentId == live.parentId &&
         indexed.updatedAt == live.updatedAt && indexed.stamp == stamp;
}

boost::json::array spans(const std::vector<Span>& list) {
  boost::json::array out;
  // Each span becomes a two-element [start, end] JSON array.
  for (const auto& [start, end] : list) out.push_back(boost::json::array{start, end});
  return out;
}

}  // namespace

// Per-vault bookkeeping shared by callers, the worker and queries; the path is fixed at creation
// and used as the map key.
struct VaultState {
  explicit VaultState(std::string folder) : path(std::move(folder)) {}
  const std::string path;
  // Guarded by Impl::mutex.
  std::shared_ptr<IndexFile> index;
  // Page ids saved since the worker last took them; a set, so repeated saves of one page collapse
  // to one entry.
  std::set<std::string> pendingIds;
  // Starts true so the first work on a vault opens and reconciles its index.
  bool pendingReconcile = true;
  // Set after a damaged-index error; process then renames the files aside before reopening.
  bool damaged = false;
  // Progress, read by queries without the lock.
  std::atomic<std::size_t> indexed{0};
  std::atomic<std::size_t> pages{0};
  // True once rebuild finishes a pass; answer reports complete only while it holds.
  std::atomic<bool> settled{false};
};

struct SearchService::Impl {
  // worker is declared after every other member and members are built in declaration order, so the
  // thread starts only once everything work() touches exists.
  Impl(std::filesystem::path folder, std::shared_ptr<fs::FileSystem> fileSystem, LogSink sink)
      : indexFolder(std::move(folder)),
        files(std::move(fileSystem)),
        log(sink ? std::move(sink) : kNoLog),
        worker([this] { work(); }) {}

  // stopping is set under the lock before notifying, so the worker cannot miss it between checking
  // its predicate and waiting; join then waits for a running batch to reach a stopping check.
  ~Impl() {
    {
      std::lock_guard guard(mutex);
      stopping = true;
    }
    wake.notify_all();
    worker.join();
  }

  std::filesystem::path indexFolder;
  std::shared_ptr<fs::FileSystem> files;
  LogSink log;
  // Weak, so the service never keeps the engine alive; page work waits while it is expired.
  std::weak_ptr<EngineCommands> engine;

  std::mutex mutex;
  std::condition_variable wake;
  // Signalled after each round of work so waitIdle rechecks its condition.
  std::condition_variable idle;
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, std::shared_ptr<VaultState>, std::less<>> vaults;
  // Ids of vaults whose data was deleted: their index files are removed by the
  // indexing thread, so a rebuild in progress cannot bring one back.
  std::vector<std::string> deletedVaultIds;
  bool stopping = false;
  // True while process runs outside the lock, so waitIdle does not return mid-round even though
  // the vault's pending fields were already cleared.
  bool busy = false;
  std::thread worker;

  // --- bookkeeping, under the lock ---

  std::shared_ptr<VaultState> vaultLocked(std::string_view path) {
    // An unseen vault path gets new state; the notify lets the worker pick up that state's initial
    // reconcile.
    auto found = vaults.find(path);
    if (found == vaults.end()) {
      found =
          vaults.emplace(std::string(path), std::make_shared<VaultState>(std::string(path))).first;
      wake.notify_all();
    }
    return found->second;
  }

  bool hasWork(const VaultState& vault) const {
    return vault.pendingReconcile || !vault.pendingIds.empty();
  }

  // Scans in path order and returns the first vault with work, or null.
  std::shared_ptr<VaultState> nextWorkLocked() {
    for (auto& [path, vault] : vaults) {
      if (hasWork(*vault)) return vault;
    }
    return nullptr;
  }

  // Lets rebuild, which runs without the lock, take ids saved while a batch was being written.
  std::set<std::string> takeIds(VaultState& vault) {
    std::lock_guard guard(mutex);
    return std::exchange(vault.pendingIds, {});
  }

  // --- the indexing thread ---

  void work() {
    std::unique_lock lock(mutex);
    while (true) {
      // Work waits for the engine: pages are read through it.
      wake.wait(lock, [this] {
        // Deletions need no engine, so they run even before attach; page work needs a live engine.
        return stopping || !deletedVaultIds.empty() ||
               (!engine.expired() && nextWorkLocked() != nullptr);
      });
      if (stopping) return;
      if (!deletedVaultIds.empty()) {
        // Files are removed with the lock released so callers are not blocked on disk work.
        const auto ids = std::exchange(deletedVaultIds, {});
        lock.unlock();
        for (const auto& id : ids) removeIndexFiles(indexFolder / indexFileName(id));
        lock.lock();
        idle.notify_all();
        continue;
      }
      auto vault = nextWorkLocked();
      // Both are cleared before unlocking, so changes arriving while process runs set them again
      // and cause another round.
      const bool reconcile = std::exchange(vault->pendingReconcile, false);
      auto ids = std::exchange(vault->pendingIds, {});
      busy = true;
      lock.unlock();
      // A failure is logged and the loop goes on, so one failing vault does not end the thread.
      try {
        process(*vault, reconcile, ids);
      } catch (const std::exception& error) {
        log(std::string("[search] Indexing failed: ") + error.what());
      }
      lock.lock();
      busy = false;
      idle.notify_all();
    }
  }

  void process(VaultState& vault, bool reconcile, const std::set<std::string>& ids) {
    const auto engineNow = engine.lock();
    if (!engineNow) return;
    std::shared_ptr<IndexFile> index;
    {
      std::lock_guard guard(mutex);
      // Damage seen by a query or an earlier pass is handled here: the old files are renamed and a
      // fresh index opened below.
      if (vault.damaged) {
        setAside(vault.index->path());
        vault.index.reset();
        vault.damaged = false;
      }
      index = vault.index;
    }
    if (!index) {
      index = openIndex(*engineNow, vault);
      if (!index) return;
      // A freshly opened index may be empty or stale, so it is always reconciled in full; the
      // stamp comparison there also covers the taken ids.
      reconcile = true;
    }
    try {
      if (reconcile) {
        rebuild(*engineNow, vault, *index);
      } else {
        update(*engineNow, vault, *index, ids);
      }
    } catch (const SqliteError& error) {
      // Only corruption is handled here; other errors reach work's catch and are logged.
      if (!error.damaged()) throw;
      log(std::string("[search] Search index damaged: ") + error.what());
      std::lock_guard guard(mutex);
      vault.damaged = true;
      // No notify is needed: work rechecks its predicate under the lock right after process
      // returns, sees the reconcile and comes back to set the file aside.
      vault.pendingReconcile = true;
    }
  }

  void setAside(const std::filesystem::path& path) {
    // A seconds timestamp names the set-aside copy.
    const auto suffix = ".damaged-" + std::to_string(std::time(nullptr));
    // The write-ahead log and shared-memory files move with the main file; missing ones are
    // ignored through the error code.
    for (const std::string extra : {"", "-wal", "-shm"}) {
      std::error_code ignored;
      std::filesystem::rename(path.string() + extra, path.string() + extra + suffix, ignored);
    }
    log("[search] Search index set aside: " + path.string() + suffix);
  }

  void removeIndexFiles(const std::filesystem::path& path) {
    for (const std::string extra : {"", "-wal", "-shm"}) {
      std::error_code ignored;
      std::filesystem::remove(path.string() + extra, ignored);
    }
    log("[search] Search index removed with its vault's data: " + path.string());
  }

  std::shared_ptr<IndexFile> openIndex(EngineCommands& engineNow, VaultState& vault) {
    // Without a vault id the index cannot be named; nothing opens and this round's work ends until
    // another change queues more.
    const auto vaultId = vaultIdOf(engineNow, vault.path);
    if (!vaultId) return nullptr;
    std::error_code error;
    // The folder is limited to its owner (0700); a creation error shows up as the open failing
    // below.
    std::filesystem::create_directories(indexFolder, error);
    ::chmod(indexFolder.c_str(), 0700);
    const auto path = indexFolder / indexFileName(*vaultId);
    std::shared_ptr<IndexFile> index;
    // At most two tries: a format mismatch or a damaged file is set aside and the open retried
    // once; a second failure leaves index null.
    for (int attempt = 0; attempt < 2 && !index; ++attempt) {
      try {
        index = std::make_shared<IndexFile>(path);
      } catch (const IndexFormatError& old) {
        log(std::string("[search] Rebuilding the search index: ") + old.what());
        setAside(path);
      } catch (const SqliteError& failure) {
        log(std::string("[search] Cannot open the search index: ") + failure.what());
        if (!failure.damaged()) return nullptr;
        setAside(path);
      }
    }
    // The result is stored even when null, so queries see the current state.
    std::lock_guard guard(mutex);
    vault.index = index;
    return index;
  }

  /** Brings the whole index in line with the vault: new, changed and removed pages. */
  void rebuild(EngineCommands& engineNow, VaultState& vault, IndexFile& index) {
    // Cleared first so queries during the pass report incomplete.
    vault.settled = false;
    auto live = livePages(engineNow, vault.path);
    // Pages are indexed oldest update first; stable_sort keeps the engine's order among equal
    // times.
    std::stable_sort(live.begin(), live.end(), [](const LivePage& a, const LivePage& b) {
      return a.updatedAt < b.updatedAt;
    });
    const auto indexed = index.indexedPages();
    std::unordered_set<std::string> liveIds;
    std::vector<const LivePage*> todo;
    std::vector<std::string> removals;
    for (const auto& page : live) {
      liveIds.insert(page.id);
      const auto found = indexed.find(page.id);
      fs::FileStamp stamp;
      // A page whose file cannot be stamped is skipped and, when indexed, removed.
      try {
        stamp = files->stamp(pageFilePath(vault.path, page.id));
      } catch (const std::exception&) {
        if (found != indexed.end()) removals.push_back(page.id);
        continue;
      }
      if (found == indexed.end() || !samePage(found->second, page, stamp)) todo.push_back(&page);
    }
    for (const auto& [id, page] : indexed) {
      if (!liveIds.contains(id)) removals.push_back(id);
    }
    vault.pages = live.size();
    // Progress starts at the pages already current: with 1200 live pages and 700 to do, indexed
    // starts at 500.
    vault.indexed = live.size() - todo.size();
    // Removals go first, in a call of their own.
    index.apply({}, removals);
    for (std::size_t first = 0; first < todo.size(); first += kBatchPages) {
      // Checked between batches, so shutdown waits for at most one batch.
      if (stoppingNow()) return;
      std::vector<PageRecord> records;
      std::vector<std::string> gone;
      const auto last = std::min(todo.size(), first + kBatchPages);
      for (auto i = first; i < last; ++i) {
        // Pages readPage returns nothing for are removed from the index.
        if (auto record = readPage(*files, vault.path, *todo[i])) {
          records.push_back(std::move(*record));
        } else {
          gone.push_back(todo[i]->id);
        }
      }
      index.apply(records, gone);
      // Advances by the batch size, counting pages written and pages removed alike.
      vault.indexed += last - first;
      // Pages saved meanwhile go in between batches, so they are found at once.
      if (auto ids = takeIds(vault); !ids.empty()) update(engineNow, vault, index, ids);
    }
    // A bulk build leaves many small segments and a long write-ahead log:
    // merge the one and fold back the other, which shrinks the file.
    if (!todo.empty() && !stoppingNow()) index.compact();
    // Not reached when stopping ended the pass early, so settled stays false then.
    vault.settled = true;
  }

  void update(EngineCommands& engineNow, VaultState& vault, IndexFile& index,
              const std::set<std::string>& ids) {
    // Lists the vault's pages once and keeps only the requested ids; ids missing from the list are
    // removed, so saved, created and deleted pages share one path.
    if (ids.empty()) return;
    std::vector<PageRecord> records;
    std::vector<std::string> gone;
    std::unordered_set<std::string> found;
    for (const auto& page : livePages(engineNow, vault.path)) {
      if (!ids.contains(page.id)) continue;
      found.insert(page.id);
      if (auto record = readPage(*files, vault.path, page)) {
        records.push_back(std::move(*record));
      } else {
        gone.push_back(page.id);
      }
    }
    for (const auto& id : ids) {
      if (!found.contains(id)) gone.push_back(id);
    }
    index.apply(records, gone);
  }

  // --- queries, on the caller's thread ---

  boost::json::value answer(const SearchQuery& query) {
    std::shared_ptr<VaultState> vault;
    std::shared_ptr<IndexFile> index;
    {
      std::lock_guard guard(mutex);
      // vaultLocked creates state for an unseen vault, which also queues its first reconcile.
      vault = vaultLocked(query.vaultPath);
      index = vault->index;
    }
    Findings findings;
    bool cancelled = false;
    std::unordered_map<std::string, Folder> folders;
    const auto engineNow = engine.lock();
    // With no token in the text nothing is searched, but the reply still carries progress.
    const auto text = buildQuery(query.text);
    if (index && text && engineNow) {
      folders = foldersOf(*engineNow, query.vaultPath);
      std::optional<std::vector<std::string>> folderIds;
      // With a folder id, results are limited to the ids folderSubtree returns for it.
      if (query.folderId) folderIds = folderSubtree(folders, *query.folderId);
      auto reader = index->takeReader();
      // Checked every few thousand virtual machine steps: a superseded query stops.
      sqlite3_progress_handler(
          reader->handle(), 4000,
          [](void* cancel) -> int {
            // Receives the address of query.cancelled; a nonzero return makes SQLite interrupt the
            // statement, which surfaces as an SqliteError whose interrupted() is true.
            const auto& isCancelled = *static_cast<const std::function<bool()>*>(cancel);
            // An empty std::function counts as not cancelled.
            return isCancelled && isCancelled() ? 1 : 0;
          },
          const_cast<std::function<bool()>*>(&query.cancelled));
      try {
        // A limit of 0 is raised to 1.
        findings = findPages(*reader, *text, folderIds, std::max<std::size_t>(query.limit, 1));
      } catch (const SqliteError& error) {
        cancelled = error.interrupted();
        if (error.damaged()) markDamaged(*vault);
        if (!cancelled && !error.damaged())
          log(std::string("[search] Query failed: ") + error.what());
      }
      // The handler points at this query's cancellation function, so it is removed before the
      // reader goes back to the index.
      sqlite3_progress_handler(reader->handle(), 0, nullptr, nullptr);
      index->returnReader(std::move(reader));
    }
    boost::json::array results;
    for (const auto& found : findings.results) {
      boost::json::array snippets;
      for (const auto& snippet : found.snippets) {
        snippets.push_back({{"text", snippet.text},
                            {"matches", spans(snippet.matches)},
                            {"blockId", snippet.blockId},
                            {"blockIndex", snippet.blockIndex}});
      }
      results.push_back({{"pageId", found.pageId},
                         {"title", found.title},
                         {"folderPath", folderPath(folders, found.parentId)},
                         {"updatedAt", found.updatedAt},
                         {"titleMatches", spans(found.titleMatches)},
                         {"snippets", std::move(snippets)}});
    }
    // Complete needs an index, a finished reconcile and no reconcile pending.
    const bool complete = index && vault->settled && !hasWorkNow(*vault);
    boost::json::object reply{
        {"results", std::move(results)},
        {"total", findings.total},
        {"totalCapped", findings.totalCapped},
        {"complete", complete},
        {"progress", {{"indexed", vault->indexed.load()}, {"pages", vault->pages.load()}}}};
    // After an interrupt findings stay empty; the flag tells the caller why.
    if (cancelled) reply["cancelled"] = true;
    return reply;
  }

  bool stoppingNow() {
    std::lock_guard guard(mutex);
    return stopping;
  }

  bool hasWorkNow(VaultState& vault) {
    std::lock_guard guard(mutex);
    return vault.pendingReconcile;
  }

  void markDamaged(VaultState& vault) {
    std::lock_guard guard(mutex);
    // damaged is set only when there is an index to set aside; without one the reconcile alone
    // reopens it.
    vault.damaged = vault.index != nullptr;
    vault.pendingReconcile = true;
    wake.notify_all();
  }
};

SearchService::SearchService(std::filesystem::path indexFolder,
                             std::shared_ptr<fs::FileSystem> files, LogSink log)
    : impl_(std::make_unique<Impl>(std::move(indexFolder), std::move(files), std::move(log))) {}

SearchService::~SearchService() = default;

// The notify lets work queued before attach start.
void SearchService::attach(std::weak_ptr<EngineCommands> engine) {
  {
    std::lock_guard guard(impl_->mutex);
    impl_->engine = std::move(engine);
  }
  impl_->wake.notify_all();
}

boost::json::value SearchService::query(const SearchQuery& query) { return impl_->answer(query); }

// Ids are merged into the vault's set; the worker takes them all in its next round.
void SearchService::pagesChanged(std::string_view vaultPath, std::vector<std::string> pageIds) {
  std::lock_guard guard(impl_->mutex);
  auto vault = impl_->vaultLocked(vaultPath);
  vault->pendingIds.insert(std::make_move_iterator(pageIds.begin()),
                           std::make_move_iterator(pageIds.end()));
  impl_->wake.notify_all();
}

void SearchService::pageListChanged(std::string_view vaultPath) {
  std::lock_guard guard(impl_->mutex);
  impl_->vaultLocked(vaultPath)->pendingReconcile = true;
  impl_->wake.notify_all();
}

// The state leaves the map at once so no new work targets it; holders of its shared_ptr keep it
// alive, and the worker deletes the files.
void SearchService::vaultDataDeleted(std::string_view vaultPath, std::string_view vaultId) {
  std::lock_guard guard(impl_->mutex);
  impl_->vaults.erase(std::string(vaultPath));
  impl_->deletedVaultIds.emplace_back(vaultId);
  impl_->wake.notify_all();
}

// Returns when the worker is not running, no deletions are queued and no vault has work; while no
// engine is attached, page work is not waited for.
void SearchService::waitIdle() {
  std::unique_lock lock(impl_->mutex);
  impl_->idle.wait(lock, [this] {
    return !impl_->busy && impl_->deletedVaultIds.empty() &&
           (impl_->engine.expired() || impl_->nextWorkLocked() == nullptr);
  });
}

namespace {

// Holds the service weakly so the change source does not keep it alive; events after the service
// is gone are dropped.
class ForwardedChanges : public PageChanges {
 public:
  explicit ForwardedChanges(std::weak_ptr<SearchService> service) : service_(std::move(service)) {}
  void pagesChanged(std::string_view vaultPath, std::vector<std::string> pageIds) override {
    if (auto service = service_.lock()) service->pagesChanged(vaultPath, std::move(pageIds));
  }
  void pageListChanged(std::string_view vaultPath) override {
    if (auto service = service_.lock()) service->pageListChanged(vaultPath);
  }
  void vaultDataDeleted(std::string_view vaultPath, std::string_view vaultId) override {
    if (auto service = service_.lock()) service->vaultDataDeleted(vaultPath, vaultId);
  }

 private:
  std::weak_ptr<SearchService> service_;
};

}  // namespace

std::shared_ptr<PageChanges> pageChangesFor(const std::shared_ptr<SearchService>& service) {
  return std::make_shared<ForwardedChanges>(service);
}

}  // namespace vantelo::core
