#pragma once
// A thin RAII layer over the SQLite C interface, shared by the page history
// and the search index: connections, statements prepared from constant text
// with every value bound (nothing a page or a caller supplies ever becomes
// part of a statement), transactions, and errors that say which call failed.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantelo::core::sqlite {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  /** The extended result code. */
  int code() const { return code_; }
  /** The file is not a database or its pages do not hold together. */
  bool damaged() const {
    const int primary = code_ & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }
  /** A progress handler or sqlite3_interrupt stopped the statement. */
  bool interrupted() const { return (code_ & 0xFF) == SQLITE_INTERRUPT; }

 private:
  int code_;
};

/** Throws SqliteError for a result code other than OK, ROW or DONE. */
void check(sqlite3* db, int code, std::string_view doing);

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t number);
  Statement& bind(int index, std::string_view text);
  Statement& bindBlob(int index, std::string_view bytes);
  Statement& bindNull(int index);
  /** True while a row is ready; false when done. */
  bool step();
  /** Runs to the end, ignoring rows. */
  void run();
  void reset();

  std::int64_t integer(int column) const;
  double real(int column) const;
  bool isNull(int column) const;
  /** Column text and blob views stay valid until the next step or reset. */
  std::string_view text(int column) const;
  std::string_view blob(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
 public:
  /** Called on a new connection before first use, e.g. to register a tokenizer; returns a result
   * code. */
  using Setup = int (*)(sqlite3*);

  /** Opens the file, creating it when asked. Throws SqliteError. */
  explicit Database(const std::filesystem::path& path, bool create = true, Setup setup = nullptr);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }
  /** Runs constant statements (schema, pragmas). */
  void exec(std::string_view sql);
  std::int64_t lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

 private:
  sqlite3* db_ = nullptr;
};

/** Commits when asked; a scope left without commit (an exception) rolls back. */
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

}  // namespace vantelo::core::sqlite
