#pragma once
// The page and folder entries of a vault's manifest.

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vault/engine_context.hpp"
#include "vault/manifest_session.hpp"

namespace vantelo::core::entries {

/**
 * Stores a page entry in the open manifest (replacing the entry with its id,
 * or appending it) unless that would break one of the manifest's promises;
 * false, logged, when refused or not written.
 */
bool storePageEntry(EngineContext& engine, ManifestSession& manifest, const ServiceLog& log,
                    std::string_view vaultPath, const boost::json::object& page);

boost::json::array loadVaultPages(EngineContext& engine, const LogSink& sink,
                                  std::string_view vaultPath);
bool savePageReference(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                       const boost::json::object& page);
bool deletePageReference(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                         std::string_view pageId);

boost::json::array loadVaultFolders(EngineContext& engine, const LogSink& sink,
                                    std::string_view vaultPath);
bool saveFolderReference(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                         const boost::json::object& folder);

struct FolderOptions {
  std::optional<boost::json::value> icon;
  std::optional<boost::json::value> parentId;
};
/** The new folder entry, or null. */
boost::json::value createFolder(EngineContext& engine, const LogSink& sink,
                                std::string_view vaultPath, std::string_view name,
                                const FolderOptions& options);

/** The manifest list under `key` (absent: empty), as the list loaders return it. */
boost::json::array loadManifestList(EngineContext& engine, const ServiceLog& log,
                                    std::string_view vaultPath, std::string_view key,
                                    std::string_view failureMessage);

/**
 * The same list as compact JSON text, serialised straight from the manifest
 * held in memory and kept until the manifest changes; "[]" where the list
 * loaders return an empty list.
 */
std::shared_ptr<const std::string> loadManifestListText(EngineContext& engine,
                                                        const ServiceLog& log,
                                                        std::string_view vaultPath,
                                                        std::string_view key,
                                                        std::string_view failureMessage);

}  // namespace vantelo::core::entries
