/*
 * Hands page text to the configured history store on behalf of vault operations. keepWrittenPage
 * looks up the vault id from the manifest on every call and records text that has just been
 * written, as a "save"; keepPageFileOnDisk takes a vault id the caller already holds and records
 * the page file as it stands on disk, with the caller's reason. Both do nothing when no history is
 * configured, and they log failures instead of throwing.
 */
#include "history/page_versions.hpp"

#include "vault/json_access.hpp"
#include "vault/manifest_session.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::history {

std::optional<std::string> vaultIdIn(const boost::json::object& manifest) {
  const auto* vault = manifest.if_contains("vault");
  const auto id = vault ? textAt(*vault, "id") : std::nullopt;
  // An empty `vault.id` counts as absent, so no history file is looked up for it.
  if (!id || id->empty()) return std::nullopt;
  return std::string(*id);
}

std::optional<std::string> vaultIdOf(EngineContext& engine, const ServiceLog& log,
                                     std::string_view vaultPath) {
  ManifestSession manifest(engine, vaultPath, log);
  const auto* loaded = manifest.load();
  // Null when the manifest cannot be loaded.
  return loaded ? vaultIdIn(*loaded) : std::nullopt;
}

void keepWrittenPage(EngineContext& engine, const ServiceLog& log, std::string_view vaultPath,
                     std::string_view pageId, std::string pageText) {
  if (!engine.config.history) return;
  try {
    const auto vaultId = vaultIdOf(engine, log, vaultPath);
    // A vault without an id keeps no history.
    if (!vaultId) return;
    engine.config.history->record(*vaultId, pageId, pageText, "save");
  } catch (const std::exception& error) {
    log("Failed to keep a page version:", {pageId, error.what()});
  }
}

void keepPageFileOnDisk(EngineContext& engine, const ServiceLog& log, std::string_view vaultId,
                        const std::filesystem::path& pageFile, std::string_view reason) {
  // The page id is the file name without its extension; files whose stem fails isEngineId are not
  // recorded.
  const auto pageId = pageFile.stem().string();
  if (!engine.config.history || vaultId.empty() || !isEngineId(pageId)) return;
  try {
    // A page file that is not there yet has no earlier content to keep.
    if (!engine.files.exists(pageFile)) return;
    // Page files lie in the vault folder itself.
    const auto vaultPath = pageFile.parent_path().string();
    engine.config.history->record(
        vaultId, pageId, readVaultFile(engine.files, vaultPath, pageFile, kMaxJsonFileBytes),
        reason);
  } catch (const std::exception& error) {
    log("Failed to keep a page version:", {pageId, error.what()});
  }
}

}  // namespace vantelo::core::history
