#pragma once
// How the engine reads each of its files, for tools and fuzzing: the text is
// parsed as the interface would parse it, then checked for the shape the
// engine needs before it works on (or writes over) the file.

#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vantelo::core {

struct ReadResult {
  /** The parsed document when it is usable. */
  std::optional<boost::json::value> document;
  /** Why it is not: the parse error or the missing part. Empty when usable. */
  std::string problem;
};

/** `.vantelo/vault.json`: a record with `vault` and `pages`, `folders`/`trash` lists, a `linkIndex`
 * record. */
ReadResult readManifest(std::string_view text);
/** `vaults.json`: a record with a `vaults` list. */
ReadResult readRegistry(std::string_view text);
/** `<pageId>.json`: a record with a `page` record. */
ReadResult readPageFile(std::string_view text);

}  // namespace vantelo::core
