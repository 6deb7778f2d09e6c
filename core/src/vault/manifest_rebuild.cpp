/*
 * Rebuilds a damaged manifest from the page files in a vault folder. rebuildManifest first checks
 * for damage under a manifest session. It then reads and sorts the page files with the session
 * released. In a new session it checks again, moves the damaged file aside and writes a manifest
 * holding only the version, the vault record and the pages. Afterwards it updates each page's link
 * index and registers the vault, returning the vault record with its path, or null when refused or
 * failed.
 */
#include "vault/manifest_rebuild.hpp"

#include <algorithm>
#include <vector>

#include "vault/document_shapes.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/link_index.hpp"
#include "vault/manifest_session.hpp"
#include "vault/page_files.hpp"
#include "vault/registry.hpp"
#include "vault/timestamps.hpp"
#include "vault/uuid.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::rebuild {

namespace {

constexpr std::string_view kPageFileSuffix = ".json";

/** The page id a file name stands for, when it is `<id>.json` with an id of the engine's shape. */
std::optional<std::string> pageIdOf(const fs::DirEntry& entry) {
  const std::string_view name = entry.name;
  // Only regular files named "<id>.json" count; "abc.json" gives "abc" only when isEngineId
  // accepts it.
  if (!entry.isFile || !name.ends_with(kPageFileSuffix)) return std::nullopt;
  const auto id = name.substr(0, name.size() - kPageFileSuffix.size());
  return isEngineId(id) ? std::optional<std::string>(id) : std::nullopt;
}

/** The manifest entry of a page file, or nothing when the file is not that page's. */
std::optional<boost::json::object> entryOf(const ServiceLog& log, std::string_view id,
                                           const boost::json::value& pageFile) {
  const auto& page = pageFile.at("page");
  // A file whose stored page id differs from its name is skipped, so each entry names the file it
  // came from.
  if (textAt(page, "id") != id) {
    log("Skipping a page file whose page has another id:", {std::string(id) + ".json"});
    return std::nullopt;
  }
  const std::string now = nowIsoTimestamp();
  boost::json::object entry{{"id", id},
                            {"title", textAt(page, "title").value_or("")},
                            {"filename", std::string(id) + std::string(kPageFileSuffix)}};
  for (const std::string_view key : {"icon", "iconType"}) {
    if (const auto* value = page.get_object().if_contains(key)) entry[key] = *value;
  }
  // A missing timestamp becomes the rebuild time, so every entry has a createdAt to sort by.
  entry["createdAt"] = textAt(page, "createdAt").value_or(now);
  entry["updatedAt"] = textAt(page, "updatedAt").value_or(now);
  return entry;
}

/** The vault's id and name as the registry knows them for the folder, else fresh ones. */
boost::json::object vaultInfo(EngineContext& engine, const LogSink& sink,
                              const std::filesystem::path& folder) {
  const std::string now = nowIsoTimestamp();
  boost::json::object info{{"id", newUuid()}, {"name", folder.filename().string()}};
  // A registry entry with the same path overrides the fresh id and name; when several match, the
  // last one read wins.
  for (const auto& known : registry::listVaults(engine, sink)) {
    if (textAt(known, "path") != folder.string()) continue;
    if (const auto id = textAt(known, "id")) info["id"] = *id;
    if (const auto name = textAt(known, "name")) info["name"] = *name;
  }
  info["createdAt"] = now;
  info["updatedAt"] = now;
  return info;
}

/** Whether the manifest is there and damaged; a healthy, missing or unreadable one is refused. */
bool isDamaged(EngineContext& engine, ManifestSession& manifest, const ServiceLog& log) {
  auto& file = manifest.file();
  // A symlink counts as a manifest even when exists reports false for it, as with a dangling link.
  if (!engine.files.exists(file.path()) && !engine.files.isSymlink(file.path())) {
    log("Refusing to rebuild the manifest: there is none:", {file.path().string()});
    return false;
  }
  const auto* loaded = file.load();
  if (loaded != nullptr && !manifestProblem(*loaded)) {
    log("Refusing to rebuild a manifest that is in good shape:", {file.path().string()});
    return false;
  }
  // Apart from a file that loads but has a problem, only a file that is not JSON is rebuilt; every
  // other read status is refused.
  if (file.status() != ReadStatus::ok && file.status() != ReadStatus::notJson) {
    log("Refusing to rebuild the manifest: it cannot be read or set aside:",
        {file.path().string()});
    return false;
  }
  return true;
}

/** The entries of the readable page files in the folder, oldest first. */
boost::json::array pagesInFolder(EngineContext& engine, const LogSink& sink, const ServiceLog& log,
                                 const std::filesystem::path& folder) {
  std::vector<boost::json::object> entries;
  for (const auto& found : engine.files.listDirectory(folder)) {
    const auto id = pageIdOf(found);
    if (!id) continue;
    const auto pageFile = pages::loadPage(engine, sink, folder.string(), *id);
    if (pageFile.is_null()) continue;
    if (auto entry = entryOf(log, *id, pageFile)) entries.push_back(std::move(*entry));
  }
  // Sorted by createdAt and then by id, so pages with equal timestamps still get a fixed order.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::pair(textAt(a, "createdAt"), textAt(a, "id")) <
           std::pair(textAt(b, "createdAt"), textAt(b, "id"));
  });
  boost::json::array list;
  for (auto& entry : entries) list.push_back(std::move(entry));
  return list;
}

}  // namespace

boost::json::value rebuildManifest(EngineContext& engine, const LogSink& sink,
                                   std::string_view spelledPath) {
  const ServiceLog log(sink, kVaultService);
  return guarded(
      log, "Failed to rebuild manifest:", boost::json::value(), [&]() -> boost::json::value {
        const auto folder = resolvedFolder(engine.files, spelledPath);
        const std::string vaultPath = folder.string();
        {
          ManifestSession manifest(engine, vaultPath, log);
          if (!isDamaged(engine, manifest, log)) return nullptr;
        }
        // Page files are read outside the manifest's session: a
        // page file is never taken while the manifest is held.
        const auto listed = pagesInFolder(engine, sink, log, folder);
        boost::json::object vault = vaultInfo(engine, sink, folder);
        {
          ManifestSession manifest(engine, vaultPath, log);
          // Checked again in a new session, because the manifest may have changed or been repaired
          // while the page files were read.
          if (!isDamaged(engine, manifest, log)) return nullptr;
          const auto aside = manifest.file().moveAside();
          // When the move aside fails, the rebuild ends here and nothing is written.
          if (!aside) return nullptr;
          log("Damaged manifest moved aside to:", {aside->string()});
          if (!manifest.file().write(boost::json::object{
                  {"version", kFormatVersion}, {"vault", vault}, {"pages", listed}})) {
            return nullptr;
          }
        }
        log("Manifest rebuilt from the page files:", {vaultPath, std::to_string(listed.size())});
        // The link index is derived from the pages: made again the same way.
        for (const auto& page : listed) {
          const auto id = textAt(page, "id").value_or("");
          const auto pageFile = pages::loadPage(engine, sink, vaultPath, id);
          // A page that cannot be loaded now keeps its manifest entry but gets no link-index
          // update; a page without content is also skipped.
          if (pageFile.is_null()) continue;
          const auto& stored = pageFile.at("page").get_object();
          if (const auto* content = stored.if_contains("content")) {
            links::updateLinkIndex(engine, sink, vaultPath, id,
                                   textAt(stored, "title").value_or(""), *content);
          }
        }
        // The path goes only into the record given to the registry and returned; the vault record
        // already written has no path.
        vault["path"] = vaultPath;
        registry::registerVault(engine, sink, vault);
        return vault;
      });
}

}  // namespace vantelo::core::rebuild
