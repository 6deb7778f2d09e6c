#include "vault/vault_lifecycle.hpp"

#include "vault/document_shapes.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/manifest_session.hpp"
#include "vault/registry.hpp"
#include "vault/timestamps.hpp"
#include "vault/uuid.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::lifecycle {

namespace {

void ensureDir(EngineContext& engine, const ServiceLog& log, const std::filesystem::path& folder) {
  try {
    if (!engine.files.exists(folder)) engine.files.createDirectories(folder);
  } catch (const fs::FsError& error) {
    log("Failed to ensure directory:", {folder.string(), error.what()});
  }
}

/** Takes the vault's lock; false (logged) when another process has the vault open. */
bool takeVault(EngineContext& engine, const ServiceLog& log, const std::string& folder) {
  switch (engine.lock.take(folder)) {
    case VaultLock::Result::heldElsewhere:
      log("Vault is open in another window:", {folder});
      return false;
    case VaultLock::Result::failed:
      // A lock folder that cannot be written must not keep the user out.
      log("Could not lock the vault against a second window:", {folder});
      break;
    case VaultLock::Result::held:
      break;
  }
  if (engine.vaultOpened) engine.vaultOpened(folder);
  return true;
}

enum class ExistingManifest { none, usable, replaceable, untouchable };

/** What lies at the manifest path; a damaged manifest is moved aside (and then counts as none). */
ExistingManifest settleExistingManifest(EngineContext& engine, ManifestSession& manifest,
                                        const ServiceLog& log) {
  auto& file = manifest.file();
  if (!engine.files.exists(file.path())) return ExistingManifest::none;
  const auto* existing = file.load();
  if (existing != nullptr && !manifestProblem(*existing)) return ExistingManifest::usable;
  if (file.status() == ReadStatus::missing) return ExistingManifest::none;
  if (file.status() == ReadStatus::unreadable) return ExistingManifest::untouchable;
  const auto aside = file.moveAside();
  if (!aside) return ExistingManifest::untouchable;
  log("Damaged manifest moved aside to:", {aside->string()});
  return ExistingManifest::replaceable;
}

/**
 * What a vault owns in its folder: its metadata folder and the page files of
 * the pages and trashed pages its manifest lists (ids of the engine's own
 * shape only, as everywhere a file is deleted).
 */
std::vector<std::string> ownedEntries(const boost::json::object& manifest) {
  std::vector<std::string> owned{std::string(kMetaDirName)};
  const auto addPage = [&](const boost::json::value& entry) {
    const auto id = textAt(entry, "id");
    if (id && isEngineId(*id)) owned.push_back(std::string(*id) + ".json");
  };
  for (const auto& page : manifest.at("pages").get_array()) addPage(page);
  if (const auto* trash = manifest.if_contains("trash")) {
    for (const auto& item : trash->get_array()) {
      if (textAt(item, "type") != "page") continue;
      if (const auto* original = item.get_object().if_contains("originalData")) addPage(*original);
    }
  }
  return owned;
}

}  // namespace

std::string getVaultMetaDir(std::string_view vaultPath) {
  return displayPath(vaultMetaDir(vaultPath));
}

std::string getVaultManifestPath(std::string_view vaultPath) {
  return displayPath(vaultManifestPath(vaultPath));
}

bool isValidVault(EngineContext& engine, std::string_view vaultPath) {
  try {
    return engine.files.exists(vaultManifestPath(vaultPath));
  } catch (const fs::FsError&) {
    return false;
  }
}

boost::json::value createVault(EngineContext& engine, const LogSink& sink,
                               std::string_view spelledPath, std::string_view name,
                               std::optional<std::string_view> description) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to create vault:", boost::json::value(), [&]() -> boost::json::value {
    // One folder has one path, however it was spelled: the record, the
    // registry and every later call use the resolved one.
    const std::string folder = resolvedFolder(engine.files, spelledPath).string();
    const std::string_view vaultPath = folder;
    if (engine.lock.heldElsewhere(folder)) {
      log("Vault is open in another window:", {folder});
      return nullptr;
    }
    ensureDir(engine, log, vaultPath);
    ensureDir(engine, log, vaultMetaDir(vaultPath));
    boost::json::object vault;
    {
      ManifestSession manifest(engine, vaultPath, log);
      switch (settleExistingManifest(engine, manifest, log)) {
        case ExistingManifest::usable:
          break;
        case ExistingManifest::untouchable:
          log("Failed to create vault:", {manifest.file().path().string()});
          return nullptr;
        case ExistingManifest::none:
        case ExistingManifest::replaceable: {
          const std::string now = nowIsoTimestamp();
          boost::json::object info{{"id", newUuid()}, {"name", name}};
          if (description) info["description"] = *description;
          info["createdAt"] = now;
          info["updatedAt"] = now;
          if (!manifest.file().write(boost::json::object{
                  {"version", kFormatVersion}, {"vault", info}, {"pages", boost::json::array()}})) {
            return nullptr;
          }
          vault = {{"id", info.at("id")}, {"name", name}, {"path", vaultPath}};
          if (description) vault["description"] = *description;
          vault["createdAt"] = now;
          vault["updatedAt"] = now;
        }
      }
    }
    if (vault.empty()) {
      // Never write over a vault that is already there: open it as it is.
      log("Vault already exists, opening it instead:", {vaultPath});
      return openVault(engine, sink, vaultPath);
    }
    registry::registerVault(engine, sink, vault);
    if (!takeVault(engine, log, folder)) return nullptr;
    return vault;
  });
}

boost::json::value loadVaultInfo(EngineContext& engine, const LogSink& sink,
                                 std::string_view spelledPath) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to load vault:", boost::json::value(), [&]() -> boost::json::value {
    const std::string folder = resolvedFolder(engine.files, spelledPath).string();
    const std::string_view vaultPath = folder;
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return nullptr;
    boost::json::object vault = loaded->at("vault").get_object();
    vault["path"] = vaultPath;
    return vault;
  });
}

boost::json::value openVault(EngineContext& engine, const LogSink& sink,
                             std::string_view spelledPath) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to open vault:", boost::json::value(), [&]() -> boost::json::value {
    const std::string folder = resolvedFolder(engine.files, spelledPath).string();
    const std::string_view vaultPath = folder;
    if (!isValidVault(engine, vaultPath)) {
      log("Not a valid vault:", {vaultPath});
      return nullptr;
    }
    if (!takeVault(engine, log, folder)) return nullptr;
    // A linked metadata folder leads elsewhere: nothing there is the vault's to clean.
    if (!engine.files.isSymlink(vaultMetaDir(vaultPath))) {
      engine.sweeper.sweepOnce(engine.files, vaultMetaDir(vaultPath), log);
    }
    engine.sweeper.sweepOnce(engine.files, vaultPath, log);
    auto vault = loadVaultInfo(engine, sink, vaultPath);
    if (vault.is_object()) registry::registerVault(engine, sink, vault.get_object());
    return vault;
  });
}

bool isOpenElsewhere(EngineContext& engine, std::string_view spelledPath) {
  return engine.lock.heldElsewhere(resolvedFolder(engine.files, spelledPath).string());
}

bool deleteVaultData(EngineContext& engine, const LogSink& sink, std::string_view vaultPath) {
  const ServiceLog log(sink, kVaultService);
  return guarded(log, "Failed to delete vault data:", false, [&] {
    // Everything below is decided on the folder the system would remove, not
    // on the spelling: a link in the path (a home folder reached through a
    // linked parent, `notes` -> `Documents`) is resolved first.
    const std::filesystem::path folder = resolvedFolder(engine.files, vaultPath);
    if (!folder.has_relative_path()) {
      log("Refusing to delete a protected folder:", {folder.string()});
      return false;
    }
    for (const auto& root : engine.config.protectedRoots) {
      if (isSameOrAbove(folder, root) ||
          isSameOrAbove(folder, resolvedFolder(engine.files, root))) {
        log("Refusing to delete a protected folder:", {folder.string()});
        return false;
      }
    }
    // Held while the files go, so no manifest write can race the removal.
    ManifestSession manifest(engine, folder.string(), log);
    if (!isValidVault(engine, folder.string())) {
      log("Refusing to delete a folder that is not a vault:", {folder.string()});
      return false;
    }
    // The manifest says which page files are the vault's; without it nothing
    // tells them from the other files of the folder.
    const auto* loaded = manifest.load();
    if (loaded == nullptr) {
      log("Refusing to delete vault data: the manifest cannot be read, so the vault's own files "
          "are unknown:",
          {folder.string()});
      return false;
    }
    const auto owned = ownedEntries(*loaded);
    // Copied: the parsed manifest is dropped with the changes still waiting.
    const std::string vaultId(textAt(loaded->at("vault"), "id").value_or(""));
    // Changes still waiting for the manifest must not bring the folder back.
    manifest.file().discard();
    try {
      // Checked and removed through one folder handle, following no link and
      // entering no other file system: the folder's other files stay.
      const bool folderGone = engine.files.removeOwnedEntries(
          folder, std::filesystem::path(kMetaDirName) / std::string(kManifestName), owned);
      if (!folderGone) {
        log("Kept the vault folder: it holds files that are not the vault's:", {folder.string()});
      }
      if (engine.config.pageChanges && !vaultId.empty()) {
        engine.config.pageChanges->vaultDataDeleted(folder.string(), vaultId);
      }
      return true;
    } catch (const fs::FsError& error) {
      log("Failed to remove:", {folder.string(), error.what()});
      return false;
    }
  });
}

}  // namespace vantelo::core::lifecycle
