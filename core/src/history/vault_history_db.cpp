/*
 * Stores one vault's page versions in a SQLite file, each one either a compressed snapshot or a
 * delta against the version before it. add() writes new text inside a transaction, decode()
 * rebuilds any version by following `base_id` back to a snapshot, and `newestCache_` keeps the
 * newest text per page so a new delta needs no decode. prunePage, purgeDeleted and enforceBudget
 * remove versions through dropVersions, which first turns each kept dependent into a snapshot. The
 * `deleted` table lists pages removed for ever, with their titles, until they are restored or
 * expire.
 */
#include "history/vault_history_db.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_set>

#include "history/retention.hpp"
#include "history/version_codec.hpp"
#include "vantelo/json/json.hpp"
#include "vault/timestamps.hpp"

namespace vantelo::core::history {

namespace {

// Each row of `versions` is a snapshot (`base_id` NULL, `depth` 0) or a delta on `base_id` one
// step deeper; `size` is the length of the full text.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode=WAL;
PRAGMA synchronous=NORMAL;
CREATE TABLE IF NOT EXISTS versions(
  id INTEGER PRIMARY KEY,
  page_id TEXT NOT NULL,
  saved_at INTEGER NOT NULL,
  reason TEXT NOT NULL,
  size INTEGER NOT NULL,
  base_id INTEGER,
  depth INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS versions_by_page ON versions(page_id, id);
CREATE INDEX IF NOT EXISTS versions_by_base ON versions(base_id) WHERE base_id IS NOT NULL;
CREATE TABLE IF NOT EXISTS deleted(
  page_id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  deleted_at INTEGER NOT NULL);
)sql";

/** Pages whose newest text is cached at most; the cache starts again beyond it. */
constexpr std::size_t kNewestCacheLimit = 512;
/** Versions dropped per round while the file is over its budget. */
constexpr int kBudgetBatch = 500;

void createPrivateFile(const std::filesystem::path& file) {
  // Creates the file with mode 0600 before SQLite opens it. O_NOFOLLOW refuses a symbolic link as
  // the last path component, and a file that already exists keeps its mode.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) ::close(fd);
}

std::string titleOf(std::string_view text) {
  try {
    const auto page = json::parse(text);
    const auto* inner = page.is_object() ? page.get_object().if_contains("page") : nullptr;
    const auto* title =
        inner && inner->is_object() ? inner->get_object().if_contains("title") : nullptr;
    // The title is read from `page.title`; any other shape yields an empty title.
    if (title && title->is_string()) return std::string(title->get_string());
  } catch (const std::exception&) {
    // A version that is not a page file still gets listed, without a title.
  }
  return {};
}

}  // namespace

VaultHistoryDb::VaultHistoryDb(const std::filesystem::path& file, int snapshotEvery,
                               const HistoryLog& log)
    : file_(file), snapshotEvery_(std::max(snapshotEvery, 1)), log_(log) {
  createPrivateFile(file_);
  try {
    db_ = std::make_unique<Database>(file_);
    db_->exec(kSchema);
  } catch (const SqliteError& error) {
    // Errors that do not report damage are rethrown; a damaged file and its WAL and shared-memory
    // files are renamed aside with a timestamp, and an empty history is started in their place.
    if (!error.damaged()) throw;
    db_.reset();
    const auto aside = file_.string() + ".damaged-" + nowFileNameTimestamp();
    std::filesystem::rename(file_, aside);
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ignored;
      std::filesystem::rename(file_.string() + suffix, aside + suffix, ignored);
    }
    log_("[history] Damaged history file moved aside to: " + aside);
    createPrivateFile(file_);
    db_ = std::make_unique<Database>(file_);
    db_->exec(kSchema);
  }
}

std::optional<VaultHistoryDb::Newest> VaultHistoryDb::newest(std::string_view pageId) {
  const std::string key(pageId);
  // The cache is filled only by add(), so a cache miss decodes the newest version again on every
  // call.
  if (const auto found = newestCache_.find(key); found != newestCache_.end()) return found->second;
  Statement query(db_->handle(),
                  "SELECT id, depth FROM versions WHERE page_id = ? ORDER BY id DESC LIMIT 1");
  query.bind(1, pageId);
  if (!query.step()) return std::nullopt;
  Newest found{query.integer(0), query.integer(1), {}};
  found.text = decode(found.id);
  return found;
}

std::string VaultHistoryDb::decode(std::int64_t versionId) {
  struct Frame {
    std::int64_t size;
    std::string data;
  };
  std::vector<Frame> chain;
  Statement query(db_->handle(), "SELECT base_id, size, data FROM versions WHERE id = ?");
  std::optional<std::int64_t> next = versionId;
  while (next) {
    query.reset();
    query.bind(1, *next);
    // A missing base makes the chain unreadable, so decode throws instead of returning partial
    // text.
    if (!query.step()) throw std::runtime_error("history: a version's base is missing");
    chain.push_back({query.integer(1), std::string(query.blob(2))});
    next = query.isNull(0) ? std::nullopt : std::optional(query.integer(0));
    // A delta is only written below depth `snapshotEvery`, so a chain longer than `snapshotEvery`
    // + 1 frames cannot be a valid one; this also stops a looping chain.
    if (chain.size() > static_cast<std::size_t>(snapshotEvery_) + 1) {
      throw std::runtime_error("history: a version chain is longer than it may be");
    }
  }
  std::string text;
  for (auto frame = chain.rbegin(); frame != chain.rend(); ++frame) {
    // Frames are applied from the snapshot forward, each decompressed against the text rebuilt so
    // far.
    text = decompressText(frame->data, static_cast<std::size_t>(frame->size), text);
  }
  return text;
}

void VaultHistoryDb::add(std::string_view pageId, std::string_view text, std::string_view reason,
                         std::int64_t savedAt) {
  Transaction transaction(*db_);
  auto previous = newest(pageId);
  // Text equal to the newest version adds no row, but the deleted mark below is still updated.
  if (!previous || previous->text != text) {
    // A delta needs a non-empty newest version and non-empty new text, and stays below depth
    // `snapshotEvery`. Example: with snapshotEvery 4 the depths run 0, 1, 2, 3, 0, and the fifth
    // version is a fresh snapshot.
    const bool delta = previous && previous->depth + 1 < snapshotEvery_ && !text.empty() &&
                       !previous->text.empty();
    const auto frame = compressText(text, delta ? std::string_view(previous->text) : "");
    Statement insert(db_->handle(),
                     "INSERT INTO versions(page_id, saved_at, reason, size, base_id, depth, data) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, pageId).bind(2, savedAt).bind(3, reason);
    insert.bind(4, static_cast<std::int64_t>(text.size()));
    if (delta) {
      insert.bind(5, previous->id).bind(6, previous->depth + 1);
    } else {
      insert.bindNull(5).bind(6, std::int64_t{0});
    }
    insert.bindBlob(7, frame).run();
    // When the cache is full it is emptied rather than trimmed, and then refilled one page at a
    // time.
    if (newestCache_.size() >= kNewestCacheLimit) newestCache_.clear();
    newestCache_[std::string(pageId)] = {sqlite3_last_insert_rowid(db_->handle()),
                                         delta ? previous->depth + 1 : 0, std::string(text)};
  }
  // A "delete" lists the page as deleted, using the title from its text; any other reason means
  // the page exists again, so its entry goes.
  if (reason == "delete") {
    markDeleted(pageId, text, savedAt);
  } else {
    Statement unmark(db_->handle(), "DELETE FROM deleted WHERE page_id = ?");
    unmark.bind(1, pageId).run();
  }
  transaction.commit();
}

void VaultHistoryDb::markDeleted(std::string_view pageId, std::string_view text, std::int64_t at) {
  Statement mark(db_->handle(),
                 "INSERT OR REPLACE INTO deleted(page_id, title, deleted_at) VALUES (?, ?, ?)");
  mark.bind(1, pageId).bind(2, titleOf(text)).bind(3, at).run();
}

std::vector<PageVersion> VaultHistoryDb::versions(std::string_view pageId) {
  Statement query(db_->handle(),
                  "SELECT id, saved_at, size, reason FROM versions WHERE page_id = ? "
                  "ORDER BY id DESC");
  query.bind(1, pageId);
  std::vector<PageVersion> list;
  while (query.step()) {
    list.push_back({query.integer(0), query.integer(1),
                    static_cast<std::uint64_t>(query.integer(2)), std::string(query.text(3))});
  }
  return list;
}

std::optional<std::string> VaultHistoryDb::read(std::string_view pageId, std::int64_t versionId) {
  Statement owner(db_->handle(), "SELECT 1 FROM versions WHERE id = ? AND page_id = ?");
  owner.bind(1, versionId).bind(2, pageId);
  // A version id that belongs to another page returns null instead of that page's text.
  if (!owner.step()) return std::nullopt;
  return decode(versionId);
}

std::optional<std::string> VaultHistoryDb::latest(std::string_view pageId) {
  auto found = newest(pageId);
  if (!found) return std::nullopt;
  return std::move(found->text);
}

std::vector<DeletedPage> VaultHistoryDb::deleted(std::int64_t now) {
  Statement query(db_->handle(),
                  "SELECT page_id, title, deleted_at FROM deleted WHERE deleted_at > ? "
                  "ORDER BY deleted_at DESC");
  // Lists pages deleted less than `kDeletedKeepMs` ago; purgeDeleted removes those at or beyond
  // that age, so each page is either listed or purged.
  query.bind(1, now - kDeletedKeepMs);
  std::vector<DeletedPage> list;
  while (query.step())
    list.push_back({std::string(query.text(0)), std::string(query.text(1)), query.integer(2)});
  return list;
}

void VaultHistoryDb::dropVersions(const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return;
  const std::unordered_set<std::int64_t> dropped(ids.begin(), ids.end());
  // A kept version whose base goes becomes a snapshot first, decoded while
  // its chain is still whole.
  Statement dependents(db_->handle(), "SELECT id FROM versions WHERE base_id = ?");
  Statement rewrite(db_->handle(),
                    "UPDATE versions SET base_id = NULL, depth = 0, data = ? WHERE id = ?");
  Statement remove(db_->handle(), "DELETE FROM versions WHERE id = ?");
  // All dependents are rewritten before any row is deleted, so every decode here still finds its
  // chain whole; dependents that are themselves being dropped are skipped.
  for (const auto id : ids) {
    dependents.reset();
    dependents.bind(1, id);
    std::vector<std::int64_t> kept;
    while (dependents.step()) {
      if (!dropped.contains(dependents.integer(0))) kept.push_back(dependents.integer(0));
    }
    for (const auto dependent : kept) {
      const auto text = decode(dependent);
      rewrite.reset();
      rewrite.bindBlob(1, compressText(text)).bind(2, dependent).run();
    }
  }
  for (const auto id : ids) {
    remove.reset();
    remove.bind(1, id).run();
  }
  // A cached newest version may have been re-encoded: depths only fall, so
  // the cache stays correct but conservative; drop it to be exact.
  newestCache_.clear();
}

void VaultHistoryDb::prunePage(std::string_view pageId, std::int64_t now) {
  Statement query(db_->handle(), "SELECT id, saved_at FROM versions WHERE page_id = ?");
  query.bind(1, pageId);
  std::vector<std::int64_t> ids;
  std::vector<std::int64_t> times;
  while (query.step()) {
    ids.push_back(query.integer(0));
    times.push_back(query.integer(1));
  }
  const auto kept = keptVersions(times, now);
  std::vector<std::int64_t> drop;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!kept[i]) drop.push_back(ids[i]);
  }
  // A transaction is only opened when there is something to drop.
  if (drop.empty()) return;
  Transaction transaction(*db_);
  dropVersions(drop);
  transaction.commit();
}

void VaultHistoryDb::purgeDeleted(std::int64_t now) {
  Transaction transaction(*db_);
  Statement expired(db_->handle(), "SELECT page_id FROM deleted WHERE deleted_at <= ?");
  expired.bind(1, now - kDeletedKeepMs);
  std::vector<std::string> pages;
  while (expired.step()) pages.emplace_back(expired.text(0));
  Statement versions(db_->handle(), "DELETE FROM versions WHERE page_id = ?");
  Statement entry(db_->handle(), "DELETE FROM deleted WHERE page_id = ?");
  // Every version of an expired page goes, together with its `deleted` entry, in one transaction.
  for (const auto& page : pages) {
    versions.reset();
    versions.bind(1, page).run();
    entry.reset();
    entry.bind(1, page).run();
  }
  transaction.commit();
  if (!pages.empty()) newestCache_.clear();
}

std::uint64_t VaultHistoryDb::usedBytes() {
  const auto pragma = [this](const char* sql) {
    Statement query(db_->handle(), sql);
    return query.step() ? query.integer(0) : std::int64_t{0};
  };
  // Pages on the freelist hold no data, so deletions lower this count without a VACUUM even though
  // the file stays the same size.
  const auto pages = pragma("PRAGMA page_count") - pragma("PRAGMA freelist_count");
  return static_cast<std::uint64_t>(std::max<std::int64_t>(pages, 0) * pragma("PRAGMA page_size"));
}

void VaultHistoryDb::enforceBudget(std::uint64_t bytes) {
  // Picks the oldest versions by id, leaving out each page's newest version, so budget enforcement
  // never removes a page's last version.
  Statement oldest(db_->handle(),
                   "SELECT id FROM versions AS v WHERE id < "
                   "(SELECT max(id) FROM versions WHERE page_id = v.page_id) "
                   "ORDER BY id LIMIT ?");
  while (usedBytes() > bytes) {
    oldest.reset();
    oldest.bind(1, std::int64_t{kBudgetBatch});
    std::vector<std::int64_t> ids;
    while (oldest.step()) ids.push_back(oldest.integer(0));
    // When only newest versions are left the loop stops, even if the file is still over the
    // budget.
    if (ids.empty()) return;
    Transaction transaction(*db_);
    dropVersions(ids);
    transaction.commit();
  }
}

void VaultHistoryDb::clear() {
  {
    Transaction transaction(*db_);
    db_->exec("DELETE FROM versions; DELETE FROM deleted;");
    transaction.commit();
  }
  newestCache_.clear();
  // VACUUM runs outside the transaction, since SQLite does not allow it inside one; the checkpoint
  // then truncates the WAL so the freed space leaves the disk.
  db_->exec("VACUUM; PRAGMA wal_checkpoint(TRUNCATE);");
}

}  // namespace vantelo::core::history
