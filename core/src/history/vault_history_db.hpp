#pragma once
// One vault's history file, `history/<vault-id>.sqlite3`: the versions of its
// pages (each a zstd snapshot or a delta against the page's previous
// version), the pages deleted for ever, and the thinning that keeps the file
// within its retention rules and size budget. Not thread-safe: the history
// store serialises every call.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sqlite/sqlite_db.hpp"
#include "vantelo/core/page_history.hpp"

namespace vantelo::core::history {

using sqlite::Database;
using sqlite::SqliteError;
using sqlite::Statement;
using sqlite::Transaction;

using HistoryLog = std::function<void(std::string_view line)>;

class VaultHistoryDb {
 public:
  /**
   * Opens the file, creating it (mode 0600) with its schema. A file SQLite
   * cannot read as a database is renamed aside (`.damaged-<time>`), kept, and
   * a new one is made in its place.
   */
  VaultHistoryDb(const std::filesystem::path& file, int snapshotEvery, const HistoryLog& log);

  /** Stores a version unless it equals the page's newest; marks or unmarks the page deleted. */
  void add(std::string_view pageId, std::string_view text, std::string_view reason,
           std::int64_t savedAt);
  std::vector<PageVersion> versions(std::string_view pageId);
  std::optional<std::string> read(std::string_view pageId, std::int64_t versionId);
  std::optional<std::string> latest(std::string_view pageId);
  /** Pages deleted for ever less than the keeping time before `now`, newest deletion first. */
  std::vector<DeletedPage> deleted(std::int64_t now);

  /** Thins the page's versions by age. */
  void prunePage(std::string_view pageId, std::int64_t now);
  /** Forgets pages deleted for ever at least the keeping time before `now`. */
  void purgeDeleted(std::int64_t now);
  /** Drops the oldest versions (never a page's newest) until the file's data fits `bytes`. */
  void enforceBudget(std::uint64_t bytes);
  /** Bytes of the file in use. */
  std::uint64_t usedBytes();
  void clear();

 private:
  struct Newest {
    std::int64_t id = 0;
    std::int64_t depth = 0;
    std::string text;
  };
  std::optional<Newest> newest(std::string_view pageId);
  std::string decode(std::int64_t versionId);
  void dropVersions(const std::vector<std::int64_t>& ids);
  void markDeleted(std::string_view pageId, std::string_view text, std::int64_t at);

  std::filesystem::path file_;
  int snapshotEvery_;
  HistoryLog log_;
  std::unique_ptr<Database> db_;
  /** The newest version's text of recently recorded pages, so a delta needs no decode. */
  std::unordered_map<std::string, Newest> newestCache_;
};

}  // namespace vantelo::core::history
