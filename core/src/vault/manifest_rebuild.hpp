#pragma once
// A way back into a vault whose manifest is damaged: a new manifest made from
// the page files in the folder, the damaged one kept beside it.

#include <boost/json.hpp>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::rebuild {

/**
 * Moves a damaged manifest (not JSON, or not a manifest) aside and writes a
 * new one listing every readable page file of the folder at the root, with
 * id, title and icon from the file; folders and trash start empty. The vault
 * keeps the id and name the registry knows for the folder. Returns the vault
 * record as openVault does, or null: a manifest in good shape, a missing or
 * unreadable one is never replaced.
 */
boost::json::value rebuildManifest(EngineContext& engine, const LogSink& sink,
                                   std::string_view vaultPath);

}  // namespace vantelo::core::rebuild
