#pragma once
// Registers the segmenter as the FTS5 tokenizer "vantelo" on one connection.

#include <sqlite3.h>

namespace vantelo::core::search {

inline constexpr const char* kTokenizerName = "vantelo";

/** SQLITE_OK, or the error that kept the tokenizer from being registered. */
int registerTokenizer(sqlite3* db);

}  // namespace vantelo::core::search
