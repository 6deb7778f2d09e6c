/*
 * Registers the segmenter with SQLite's FTS5 as a tokenizer on one connection. FTS5 calls create
 * for a handle and tokenize for each text it indexes, highlights or queries. tokenize forwards
 * each segmented piece to FTS5's callback. ftsApi fetches the fts5_api pointer that
 * registerTokenizer needs by running "SELECT fts5(?1)".
 */
#include "search/fts_tokenizer.hpp"

#include "search/segmenter.hpp"

namespace vantelo::core::search {

namespace {

// The tokenizer keeps no state: its handle only has to be non-null.
int create(void*, const char**, int, Fts5Tokenizer** out) {
  // A function-local static outlives every connection, so the handle FTS5 keeps stays valid
  // however many tokenizers it creates.
  static int handle = 0;
  *out = reinterpret_cast<Fts5Tokenizer*>(&handle);
  return SQLITE_OK;
}

void destroy(Fts5Tokenizer*) {}

int tokenize(Fts5Tokenizer*, void* context, int flags, const char* text, int length,
             int (*token)(void*, int, const char*, int, int, int)) {
  // Queries arrive only as phrases the query builder quoted; highlights and
  // snippets read documents.
  const auto mode = (flags & FTS5_TOKENIZE_QUERY) != 0 ? SegmentMode::query : SegmentMode::document;
  int status = SQLITE_OK;
  // Returning false from the callback stops segmentation, so the first non-OK status from FTS5
  // ends the walk and is what tokenize returns.
  segment({text, static_cast<std::size_t>(length)}, mode, [&](const Token& piece) {
    status = token(context, piece.colocated ? FTS5_TOKEN_COLOCATED : 0, piece.text.data(),
                   static_cast<int>(piece.text.size()), piece.start, piece.end);
    return status == SQLITE_OK;
  });
  return status;
}

fts5_api* ftsApi(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  // FTS5 writes its API pointer into a pointer bound with the "fts5_api_ptr" type tag. If the
  // statement cannot be prepared, or nothing is written, api stays null and registration reports
  // SQLITE_ERROR.
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK) {
    return nullptr;
  }
  sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  return api;
}

}  // namespace

int registerTokenizer(sqlite3* db) {
  fts5_api* api = ftsApi(db);
  if (api == nullptr) return SQLITE_ERROR;
  fts5_tokenizer methods{create, destroy, tokenize};
  return api->xCreateTokenizer(api, kTokenizerName, nullptr, &methods, nullptr);
}

}  // namespace vantelo::core::search
