#pragma once
// A thin RAII layer over the SQLite C interface: connections, statements and
// errors that say which call failed.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantelo::core::search {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }
  /** The file is not a database or its pages do not hold together. */
  bool damaged() const {
    const int primary = code_ & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }
  bool interrupted() const { return (code_ & 0xFF) == SQLITE_INTERRUPT; }

 private:
  int code_;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t number);
  Statement& bindNull(int index);
  /** True while a row is ready. */
  bool step();
  /** Runs to the end, ignoring rows. */
  void run();
  void reset();

  std::string_view text(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
 public:
  /** Opens (creating when asked) with the vantelo tokenizer registered. */
  Database(const std::filesystem::path& path, bool create);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }
  void exec(std::string_view sql);
  std::int64_t lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

 private:
  sqlite3* db_ = nullptr;
};

/** Throws SqliteError for a result code other than the expected ones. */
void check(sqlite3* db, int code, std::string_view doing);

}  // namespace vantelo::core::search
