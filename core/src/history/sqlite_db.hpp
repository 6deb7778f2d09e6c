#pragma once
// A thin RAII layer over the SQLite C interface: one connection, and
// statements prepared from constant text with every value bound, so nothing
// a page or a caller supplies ever becomes part of a statement.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantelo::core::history {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  /** The primary result code (SQLITE_NOTADB, SQLITE_CORRUPT, ...). */
  int code() const { return code_; }

 private:
  int code_;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bindBlob(int index, std::string_view bytes);
  Statement& bindNull(int index);
  /** True while a row is available; false when done. */
  bool step();
  /** Runs to completion. */
  void run();
  void reset();

  std::int64_t integer(int column) const;
  bool isNull(int column) const;
  std::string text(int column) const;
  std::string_view blob(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
 public:
  /** Opens (creating) the file. Throws SqliteError. */
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /** Runs constant statements (schema, pragmas). */
  void exec(const char* sql);
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

/** Commits at the end of the scope unless an exception leaves it, then rolls back. */
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace vantelo::core::history
