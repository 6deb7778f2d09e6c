/*
 * Wraps the SQLite C interface in RAII types. Statement prepares one SQL text, binds values and
 * steps through rows; Database owns the connection; Transaction opens a write transaction and
 * rolls it back when its scope ends without commit(). Every failing call throws a SqliteError
 * carrying the primary result code.
 */
#include "history/sqlite_db.hpp"

namespace vantelo::core::history {

namespace {

[[noreturn]] void fail(sqlite3* db, int code, std::string_view what) {
  // The message comes from the connection when there is one, else from the result code alone; `&
  // 0xff` reduces an extended result code to its primary code.
  throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)),
                    code & 0xff);
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  const int code =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (code != SQLITE_OK) fail(db, code, "prepare");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(statement_, index, value);
  if (code != SQLITE_OK) fail(db_, code, "bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the bound view only needs to live through
  // this call.
  const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) fail(db_, code, "bind");
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  const int code =
      sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) fail(db_, code, "bind");
  return *this;
}

Statement& Statement::bindNull(int index) {
  const int code = sqlite3_bind_null(statement_, index);
  if (code != SQLITE_OK) fail(db_, code, "bind");
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  // SQLITE_ROW means a row is available, SQLITE_DONE means the statement has finished; any other
  // code throws through fail().
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  fail(db_, code, "step");
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  sqlite3_reset(statement_);
  // Bindings are cleared as well, so every parameter has to be bound again after reset().
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
  const auto* bytes = sqlite3_column_text(statement_, column);
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  // A NULL column yields an empty string.
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

std::string_view Statement::blob(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  // The view points into SQLite's row buffer and stays valid only until the next step, reset or
  // finalize of this statement.
  return bytes ? std::string_view(bytes, size) : std::string_view();
}

Database::Database(const std::filesystem::path& file) {
  const int code =
      sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    const SqliteError error(std::string("open: ") + sqlite3_errstr(code), code & 0xff);
    // A failed open may still leave a handle allocated, so it is closed before the error is
    // thrown.
    sqlite3_close(db_);
    db_ = nullptr;
    throw error;
  }
  // Waits up to five seconds for a lock held by another connection instead of failing at once with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() { sqlite3_close(db_); }

void Database::exec(const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    const std::string text = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    throw SqliteError(text, sqlite3_extended_errcode(db_) & 0xff);
  }
}

// IMMEDIATE takes the write lock at BEGIN, so a conflict shows up there rather than at the first
// write.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // Reached without commit(), or after a commit that threw, the transaction is rolled back; the
  // result is ignored because a destructor must not throw.
  if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  db_.exec("COMMIT");
  done_ = true;
}

}  // namespace vantelo::core::history
