#pragma once
// One vault's search index: a SQLite file with the text of every live page
// (title, body, where each block's text starts) in `page_text` and an FTS5
// table over it, tokenised by the vantelo tokenizer. Rows are written anew
// on every re-index, so rowid order is recency order: the newest matches are
// the highest rowids. One connection writes (the indexing thread); each query
// reads on a connection of its own (WAL), so queries never wait for indexing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/page_text.hpp"
#include "sqlite/sqlite_db.hpp"
#include "vantelo/fs/file_system.hpp"

namespace vantelo::core::search {

using sqlite::Database;
using sqlite::SqliteError;
using sqlite::Statement;

/** Raised when the file holds an index of another format: set it aside and build anew. */
class IndexFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/** What the index knows of a page besides its text. */
struct IndexedPage {
  std::string title;
  std::string parentId;
  std::string updatedAt;
  fs::FileStamp stamp;
  friend bool operator==(const IndexedPage&, const IndexedPage&) = default;
};

struct PageRecord {
  std::string pageId;
  IndexedPage page;
  PageText text;
};

class IndexFile {
 public:
  /**
   * Opens the index, creating it (mode 0600) when missing. Throws SqliteError
   * (damaged() for a file that is not a sound database) or IndexFormatError.
   */
  explicit IndexFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  /** Every indexed page by id. */
  std::unordered_map<std::string, IndexedPage> indexedPages();
  /** Re-indexes `upserts` and drops `removals` in one transaction. */
  void apply(const std::vector<PageRecord>& upserts, const std::vector<std::string>& removals);

  /** Merges the index's segments and truncates the write-ahead log (after a build). */
  void compact();

  /** A read connection, from the pool when one is free. Give it back with returnReader. */
  std::unique_ptr<Database> takeReader();
  void returnReader(std::unique_ptr<Database> reader);

 private:
  std::filesystem::path path_;
  Database writer_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Database>> readers_;
};

}  // namespace vantelo::core::search
