/*
 * Wraps SQLite C calls so that every failing result code becomes a SqliteError labelled with the
 * step that failed. A Statement is prepared against a raw connection handle and reports errors
 * through that handle's message. A Database owns the connection and turns on extended codes and a
 * busy timeout before any caller sees it. A Transaction starts an immediate write transaction on a
 * Database and rolls it back when destroyed unless commit succeeded. Text and blob views returned
 * by a Statement point into SQLite's own buffers.
 */
#include "sqlite/sqlite_db.hpp"

namespace vantelo::core::sqlite {

// ROW and DONE count as success because step returns them for a normal row or the end. With a
// connection the message is its latest error text, otherwise the generic text for the code, so
// "prepare" failing reads as "prepare: " plus SQLite's message.
void check(sqlite3* db, int code, std::string_view doing) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteError(code, std::string(doing) + ": " + message);
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // The explicit byte length means the view needs no terminating NUL. The tail pointer is dropped,
  // so only the first statement in `sql` is prepared. If this throws, no Statement exists and its
  // destructor never runs.
  check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr),
        "prepare");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t number) {
  check(db_, sqlite3_bind_int64(statement_, index, number), "bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes while binding, so the caller's view may end right
  // after the call; the same holds for blobs.
  check(db_,
        sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8),
        "bind");
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  check(db_, sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
        "bind");
  return *this;
}

Statement& Statement::bindNull(int index) {
  check(db_, sqlite3_bind_null(statement_, index), "bind");
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  check(db_, code, "step");
  // check has already thrown for every other code, so false means the statement finished.
  return code == SQLITE_ROW;
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // The statement is rewound for another run and every parameter goes back to NULL, so a reused
  // statement must be bound again.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view Statement::text(int column) const {
  // Text is fetched before its byte count so the count describes the UTF-8 form SQLite produced. A
  // NULL column gives an empty view rather than a view over a null pointer.
  const auto* bytes = sqlite3_column_text(statement_, column);
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  return bytes != nullptr ? std::string_view(reinterpret_cast<const char*>(bytes), size)
                          : std::string_view();
}

std::string_view Statement::blob(int column) const {
  // An empty blob may also come back as a null pointer, so NULL and empty blobs both give an empty
  // view; isNull tells them apart.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  return bytes != nullptr ? std::string_view(bytes, size) : std::string_view();
}

Database::Database(const std::filesystem::path& path, bool create, Setup setup) {
  // NOMUTEX leaves out SQLite's per-connection mutex, so one connection must not be used by two
  // threads at once. Without create, a missing file fails to open.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    // The message is copied before the handle that holds it is closed.
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(code, "open " + path.string() + ": " + message);
  }
  // Extended codes are what SqliteError's damaged and interrupted mask down to a primary code.
  sqlite3_extended_result_codes(db_, 1);
  // A locked database is retried for up to 5000 ms before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  if (setup == nullptr) return;
  try {
    check(db_, setup(db_), "set up connection");
  } catch (...) {
    // The destructor does not run when the constructor throws, so the connection is closed here
    // before rethrowing.
    sqlite3_close(db_);
    throw;
  }
}

Database::~Database() { sqlite3_close(db_); }

void Database::exec(std::string_view sql) {
  check(db_, sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr), "exec");
}

// IMMEDIATE takes the write lock at the start, so a competing writer fails here, after the busy
// timeout, rather than partway through the work.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  db_.exec("COMMIT");
  // done_ is set only after COMMIT succeeds, so a throwing COMMIT still leaves the destructor to
  // roll back.
  done_ = true;
}

}  // namespace vantelo::core::sqlite
