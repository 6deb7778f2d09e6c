#pragma once
// Many new page and folder entries added to a manifest in one write: an
// import of thousands of files would otherwise rewrite the manifest once per
// entry.

#include <boost/json.hpp>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::entries {

/**
 * Appends the folders, then the pages, in the given order and writes the
 * manifest once. Each entry is checked against the manifest as it stands with
 * the entries before it added, so a folder may name a folder of the same
 * batch as its parent. The batch adds new entries only: an id already listed,
 * an entry that would break a manifest promise or a page without its file
 * refuses the whole batch, and nothing is written (false, logged).
 */
bool addEntries(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                const boost::json::array& folders, const boost::json::array& pages);

}  // namespace vantelo::core::entries
