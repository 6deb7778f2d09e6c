/*
 * Opens, creates and updates one vault's search index file. The constructor creates the file with
 * mode 0600 and turns on WAL. It then either builds the schema in an empty file or insists that
 * user_version equals kIndexFormat. apply is the only writer of page rows. Because fts is an
 * external-content table over page_text, apply removes each page's FTS entry, using its old text,
 * before deleting the row, and inserts both anew in one immediate transaction. takeReader and
 * returnReader keep a mutex-guarded pool of extra connections to the same file.
 */
#include "search/index_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "search/fts_tokenizer.hpp"
#include "search/query_text.hpp"

namespace vantelo::core::search {

namespace {

// Raised whenever the schema or the tokenizer's output changes: an index of
// another version is set aside and built anew.
constexpr std::int64_t kIndexFormat = 1;

// fts stores no text of its own (content='page_text'), so apply keeps its entries in step with
// page_text by hand. title_key and parent_id are indexed for the reader's exact-title and folder
// lookups.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE page_text(
  rowid INTEGER PRIMARY KEY,
  page_id TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  title_key TEXT NOT NULL,
  parent_id TEXT,
  updated_at TEXT NOT NULL,
  blocks TEXT NOT NULL,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  inode INTEGER NOT NULL);
CREATE INDEX page_text_title_key ON page_text(title_key);
CREATE INDEX page_text_parent ON page_text(parent_id);
CREATE VIRTUAL TABLE fts USING fts5(title, body, content='page_text', content_rowid='rowid',
                                    tokenize='vantelo');
)sql";

// A fresh file reports 0 here; once the schema is built it holds kIndexFormat.
std::int64_t userVersion(Database& db) {
  Statement statement(db.handle(), "PRAGMA user_version");
  return statement.step() ? statement.integer(0) : 0;
}

// Tells an empty new file, which has no entries in sqlite_master, from a file that has tables but
// a user_version of 0.
bool hasTables(Database& db) {
  Statement statement(db.handle(), "SELECT count(*) FROM sqlite_master");
  return statement.step() && statement.integer(0) > 0;
}

// One line per block, with tab-separated fields, which decodeBlocks in the reader splits back.
// Example: {offset 0, index 0, id "a"} and {offset 12, index 2, id "b"} encode as
// "0\t0\ta\n12\t2\tb\n".
std::string encodeBlocks(const std::vector<BlockStart>& blocks) {
  std::string encoded;
  for (const auto& block : blocks) {
    encoded += std::to_string(block.offset) + '\t' + std::to_string(block.index) + '\t' +
               block.blockId + '\n';
  }
  return encoded;
}

// The 0600 mode given to open only applies when the file is new; the constructor's chmod covers a
// file that already exists. O_NOFOLLOW makes the open fail on a symbolic link. A failed open is
// ignored here, and Database opens the path itself.
Database openWriter(const std::filesystem::path& path) {
  // The index holds every page's text: only the user may read it. SQLite gives
  // its -wal and -shm files the database file's mode.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) ::close(fd);
  // The "vantelo" tokenizer must be registered on this connection before the fts table can be
  // created or read.
  return Database(path, true, registerTokenizer);
}

}  // namespace

IndexFile::IndexFile(std::filesystem::path path)
    : path_(std::move(path)), writer_(openWriter(path_)) {
  ::chmod(path_.c_str(), 0600);
  // WAL lets reader connections query while this connection writes; NORMAL trades durability of
  // the last commits on power loss for fewer syncs.
  writer_.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  const auto version = userVersion(writer_);
  // A new file gets the schema and the format number in one transaction. Any other version,
  // including 0 in a file that already has tables, throws IndexFormatError.
  if (version == 0 && !hasTables(writer_)) {
    writer_.exec("BEGIN");
    writer_.exec(kSchema);
    writer_.exec("PRAGMA user_version=" + std::to_string(kIndexFormat));
    writer_.exec("COMMIT");
  } else if (version != kIndexFormat) {
    throw IndexFormatError("search index of format " + std::to_string(version));
  }
  // Reading every row proves the tables are there and readable.
  Statement(writer_.handle(), "SELECT count(*) FROM page_text").run();
}

// Reads every row's metadata but no text, keyed by page_id. The file stamp is rebuilt from the
// stored size, mtime and inode columns, which apply wrote as signed 64-bit integers.
std::unordered_map<std::string, IndexedPage> IndexFile::indexedPages() {
  std::unordered_map<std::string, IndexedPage> pages;
  Statement rows(writer_.handle(),
                 "SELECT page_id, title, parent_id, updated_at, size, mtime, inode FROM page_text");
  while (rows.step()) {
    pages.emplace(
        rows.text(0),
        IndexedPage{std::string(rows.text(1)), std::string(rows.text(2)), std::string(rows.text(3)),
                    fs::FileStamp{static_cast<std::uintmax_t>(rows.integer(4)), rows.integer(5),
                                  static_cast<std::uint64_t>(rows.integer(6))}});
  }
  return pages;
}

// Removals are dropped first; then each upsert is dropped and inserted again. A page listed in
// both ends up present.
void IndexFile::apply(const std::vector<PageRecord>& upserts,
                      const std::vector<std::string>& removals) {
  auto* db = writer_.handle();
  Statement find(db, "SELECT rowid, title, body FROM page_text WHERE page_id = ?1");
  Statement unindex(db, "INSERT INTO fts(fts, rowid, title, body) VALUES('delete', ?1, ?2, ?3)");
  Statement erase(db, "DELETE FROM page_text WHERE rowid = ?1");
  Statement insert(db,
                   "INSERT INTO page_text(page_id, title, body, title_key, parent_id, updated_at, "
                   "blocks, size, mtime, inode) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  Statement index(db, "INSERT INTO fts(rowid, title, body) VALUES(?1, ?2, ?3)");
  // Removing an entry from an external-content FTS5 table needs the 'delete' command with the
  // exact old title and body, so these are read from the row before it is erased. An id with no
  // row does nothing. Each statement is reset after use so the next call can bind it again.
  const auto drop = [&](std::string_view pageId) {
    find.bind(1, pageId);
    if (find.step()) {
      const auto rowid = find.integer(0);
      unindex.bind(1, rowid).bind(2, find.text(1)).bind(3, find.text(2)).run();
      unindex.reset();
      erase.bind(1, rowid).run();
      erase.reset();
    }
    find.reset();
  };
  // IMMEDIATE takes the write lock at once rather than at the first write. Every drop and insert
  // below commits together or is rolled back together.
  writer_.exec("BEGIN IMMEDIATE");
  try {
    for (const auto& pageId : removals) drop(pageId);
    for (const auto& record : upserts) {
      // Re-inserting instead of updating gives the page a new, highest rowid, which is what keeps
      // rowid order in step with indexing order.
      drop(record.pageId);
      const auto& page = record.page;
      insert.bind(1, record.pageId)
          .bind(2, page.title)
          .bind(3, record.text.body)
          .bind(4, titleKey(page.title))
          .bind(6, page.updatedAt)
          .bind(7, encodeBlocks(record.text.blocks))
          .bind(8, static_cast<std::int64_t>(page.stamp.size))
          .bind(9, page.stamp.mtimeNs)
          .bind(10, static_cast<std::int64_t>(page.stamp.inode));
      // A top-level page stores NULL in parent_id rather than an empty string.
      if (page.parentId.empty()) {
        insert.bindNull(5);
      } else {
        insert.bind(5, page.parentId);
      }
      insert.run();
      insert.reset();
      // The FTS entry must carry the same rowid as the page_text row just inserted
      // (content_rowid='rowid') so that joins and 'delete' find it.
      index.bind(1, writer_.lastInsertRowid()).bind(2, page.title).bind(3, record.text.body).run();
      index.reset();
    }
    writer_.exec("COMMIT");
  } catch (...) {
    // The rollback is issued directly, with its result ignored, so the exception that is rethrown
    // is the original one.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void IndexFile::compact() {
  // 'optimize' merges the FTS5 index segments into one; the TRUNCATE checkpoint copies the log
  // into the database and cuts the -wal file to zero length.
  writer_.exec("INSERT INTO fts(fts) VALUES('optimize')");
  writer_.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Hands out the most recently returned connection; the lock is released before a new connection is
// opened, so a slow open does not hold up other threads.
std::unique_ptr<Database> IndexFile::takeReader() {
  {
    std::lock_guard guard(readersMutex_);
    if (!readers_.empty()) {
      auto reader = std::move(readers_.back());
      readers_.pop_back();
      return reader;
    }
  }
  return std::make_unique<Database>(path_, false, registerTokenizer);
}

// Connections are only kept here, never closed, so the pool grows to the largest number of readers
// that were out at once.
void IndexFile::returnReader(std::unique_ptr<Database> reader) {
  std::lock_guard guard(readersMutex_);
  readers_.push_back(std::move(reader));
}

}  // namespace vantelo::core::search
