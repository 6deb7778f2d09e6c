/*
 * Commands over a vault's page history: list and read saved versions, restore one, list and bring
 * back deleted pages, clear the history and set its size budget. Each public command runs its body
 * through guarded with a failure message and a fallback result, and first resolves the vault's
 * history with targetOf. Without a configured history or a recorded vault id, every command
 * returns its empty, false or null result. A restore parses the stored version with versionPage,
 * writes or saves the page, records a new "restore" version, and refreshes the link index and the
 * page's manifest entry.
 */
#include "history/history_commands.hpp"

#include <chrono>
#include <ctime>

#include "history/page_versions.hpp"
#include "vantelo/json/json.hpp"
#include "vault/document_shapes.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/link_index.hpp"
#include "vault/manifest_entries.hpp"
#include "vault/manifest_invariants.hpp"
#include "vault/manifest_session.hpp"
#include "vault/page_files.hpp"
#include "vault/timestamps.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::history {

namespace {

// Tags every log line these commands write.
constexpr std::string_view kHistoryService = "historyService";

/** Milliseconds since the epoch as the ISO 8601 UTC text vault files use. */
std::string isoTime(std::int64_t ms) {
  // Example: 1500 ms gives seconds 1 and remainder 500, so the text is "1970-01-01T00:00:01.500Z".
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char withMs[40];
  std::snprintf(withMs, sizeof withMs, "%s.%03dZ", text, static_cast<int>(ms % 1000));
  return withMs;
}

/** The page file a version holds, checked to be one; null (logged) when it is not. */
std::optional<boost::json::object> versionPage(const ServiceLog& log, const std::string& text,
                                               std::string_view pageId) {
  auto parsed = json::parse(text);
  if (const auto problem = pageFileProblem(parsed)) {
    log("A stored version is not a page file:", {pageId, *problem});
    return std::nullopt;
  }
  // Reached only when pageFileProblem found nothing wrong, which the code relies on before taking
  // "page" as an object.
  auto& page = parsed.get_object()["page"].get_object();
  // The page keeps its id whatever the version says.
  page["id"] = pageId;
  return std::move(parsed.get_object());
}

// The vault id that history keys are scoped by, plus the shared history taken from the engine
// config.
struct Target {
  std::string vaultId;
  std::shared_ptr<PageHistory> history;
};

/** The vault's history, when the engine has one and the vault records its id. */
std::optional<Target> targetOf(EngineContext& engine, const ServiceLog& log,
                               std::string_view vaultPath) {
  // No history configured: callers quietly return their fallback, with nothing logged here.
  if (!engine.config.history) return std::nullopt;
  auto id = vaultIdOf(engine, log, vaultPath);
  if (!id) return std::nullopt;
  return Target{std::move(*id), engine.config.history};
}

bool acceptablePageId(const ServiceLog& log, std::string_view pageId) {
  // Only the two restore commands check ids; listing and reading pass the id straight to the
  // history.
  if (isEngineId(pageId)) return true;
  log("Refusing a page id that is not a page id:", {pageId});
  return false;
}

/**
 * A listed page whose file another program removed: the version is written
 * back whole (a save needs a file to save over). Never for a page the vault
 * does not list (that is `restoreDeleted`), never over a file that is there.
 */
bool writeVanishedPage(EngineContext& engine, const LogSink& sink, const ServiceLog& log,
                       std::string_view vaultPath, std::string_view pageId,
                       boost::json::object pageFile, const Target& target) {
  {
    // The manifest session ends with this block, before the page file is opened and written.
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return false;
    if (!findById(loaded->at("pages").get_array(), pageId)) {
      log("Refusing to restore a page the vault does not list:", {pageId});
      return false;
    }
  }
  auto file = engine.store.open(
      pageFilePath(vaultPath, pageId),
      {JsonFileStore::Caching::none, kMaxJsonFileBytes, false, vaultPath, {}}, log);
  // A symlink at the path counts as a file that is there, so the restore is refused in that case
  // too.
  if (engine.files.exists(file.path()) || engine.files.isSymlink(file.path())) {
    log("Refusing to restore over a page file that is there:", {pageId});
    return false;
  }
  auto& page = pageFile["page"].get_object();
  // The restored page is stamped as updated now, not at the version's time.
  page["updatedAt"] = nowIsoTimestamp();
  if (!file.write(pageFile)) return false;
  // The written file becomes a new version with reason "restore", stored as JSON indented by two
  // spaces.
  target.history->record(target.vaultId, pageId, json::stringify(pageFile, 2), "restore");
  const auto* content = page.if_contains("content");
  // A page without a title indexes under "" and one without content under a null value.
  links::updateLinkIndex(engine, sink, vaultPath, pageId, textAt(page, "title").value_or(""),
                         content ? *content : boost::json::value());
  return true;
}

}  // namespace

boost::json::array listVersions(EngineContext& engine, const LogSink& sink,
                                std::string_view vaultPath, std::string_view pageId) {
  const ServiceLog log(sink, kHistoryService);
  return guarded(log, "Failed to list versions:", boost::json::array(), [&] {
    boost::json::array list;
    const auto target = targetOf(engine, log, vaultPath);
    if (!target) return list;
    // Each version becomes an object with versionId, savedAt as ISO text, size and reason.
    for (const auto& version : target->history->versions(target->vaultId, pageId)) {
      list.push_back({{"versionId", version.versionId},
                      {"savedAt", isoTime(version.savedAt)},
                      {"size", version.size},
                      {"reason", version.reason}});
    }
    return list;
  });
}

boost::json::value readVersion(EngineContext& engine, const LogSink& sink,
                               std::string_view vaultPath, std::string_view pageId,
                               std::int64_t versionId) {
  const ServiceLog log(sink, kHistoryService);
  return guarded(log, "Failed to read version:", boost::json::value(), [&]() -> boost::json::value {
    const auto target = targetOf(engine, log, vaultPath);
    if (!target) return nullptr;
    const auto text = target->history->read(target->vaultId, pageId, versionId);
    // A missing version, a file that is not a page, and a page without content all come back as
    // the same null value.
    if (!text) return nullptr;
    auto page = versionPage(log, *text, pageId);
    if (!page) return nullptr;
    const auto* content = page->at("page").get_object().if_contains("content");
    return content ? *content : boost::json::value();
  });
}

bool restoreVersion(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                    std::string_view pageId, std::int64_t versionId) {
  const ServiceLog log(sink, kHistoryService);
  return guarded(log, "Failed to restore version:", false, [&] {
    if (!acceptablePageId(log, pageId)) return false;
    const auto target = targetOf(engine, log, vaultPath);
    if (!target) return false;
    const auto text = target->history->read(target->vaultId, pageId, versionId);
    if (!text) {
      log("No such version:", {pageId, std::to_string(versionId)});
      return false;
    }
    const auto page = versionPage(log, *text, pageId);
    if (!page) return false;
    const auto& stored = page->at("page").get_object();
    const auto* content = stored.if_contains("content");
    // A version without content cannot be saved, so the restore stops here.
    if (content == nullptr) return false;
    const auto title = textAt(stored, "title");
    pages::SaveOptions options{title, std::nullopt, std::nullopt};
    // Icon and icon type are copied only when the version has them; otherwise the options leave
    // them unset.
    for (const std::string_view key : {"icon", "iconType"}) {
      if (const auto* value = stored.if_contains(key)) {
        (key == "icon" ? options.icon : options.iconType) = *value;
      }
    }
    const auto path = pageFilePath(vaultPath, pageId);
    // No file and no link at the path means another program removed it, so the version is written
    // back whole instead of saved.
    if (!engine.files.exists(path) && !engine.files.isSymlink(path)) {
      if (!writeVanishedPage(engine, sink, log, vaultPath, pageId, *page, *target)) return false;
    } else {
      // Called with the current page path and reason "restore" before savePage replaces the file.
      keepPageFileOnDisk(engine, log, target->vaultId, path, "restore");
      if (!pages::savePage(engine, sink, vaultPath, pageId, *content, options)) return false;
    }
    // The tree shows the restored title and icon too.
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    // The page itself is already restored, so a manifest that will not load, or lacks the page,
    // only skips the tree update and still counts as success.
    if (loaded == nullptr) return true;
    const auto position = findById(loaded->at("pages").get_array(), pageId);
    if (!position) return true;
    // A copy of the entry is changed and handed to storePageEntry, whose result is ignored.
    auto entry = loaded->at("pages").get_array()[*position].get_object();
    // An empty restored title leaves the tree's title as it was.
    if (title && !title->empty()) entry["title"] = *title;
    if (options.icon) entry["icon"] = *options.icon;
    if (options.iconType) entry["iconType"] = *options.iconType;
    entry["updatedAt"] = nowIsoTimestamp();
    entries::storePageEntry(engine, manifest, log, vaultPath, entry);
    return true;
  });
}

boost::json::array listDeletedPages(EngineContext& engine, const LogSink& sink,
                                    std::string_view vaultPath) {
  const ServiceLog log(sink, kHistoryService);
  return guarded(log, "Failed to list deleted pages:", boost::json::array(), [&] {
    boost::json::array list;
    const auto target = targetOf(engine, log, vaultPath);
    if (!target) return list;
    for (const auto& page : target->history->deletedPages(target->vaultId)) {
      list.push_back(
          {{"pageId", page.pageId}, {"title", page.title}, {"deletedAt", isoTime(page.deletedAt)}});
    }
    return list;
  });
}

boost::json::value restoreDeletedPage(EngineContext& engine, const LogSink& sink,
                                      std::string_view vaultPath, std::string_view pageId) {
  const ServiceLog log(sink, kHistoryService);
  return guarded(
      log, "Failed to restore deleted page:", boost::json::value(), [&]() -> boost::json::value {
        if (!acceptablePageId(log, pageId)) return nullptr;
        const auto target = targetOf(engine, log, vaultPath);
        if (!target) return nullptr;
        bool listed = false;
        // The page must be among the history's deleted pages; its newest version is what comes
        // back.
        for (const auto& page : target->history->deletedPages(target->vaultId)) {
          listed = listed || page.pageId == pageId;
        }
        if (!listed) {
          log("History holds no deleted page:", {pageId});
          return nullptr;
        }
        const auto text = target->history->latest(target->vaultId, pageId);
        if (!text) return nullptr;
        auto pageFile = versionPage(log, *text, pageId);
        if (!pageFile) return nullptr;
        auto file = engine.store.open(
            pageFilePath(vaultPath, pageId),
            {JsonFileStore::Caching::none, kMaxJsonFileBytes, false, vaultPath, {}}, log);
        auto& page = pageFile->at("page").get_object();
        const std::string now = nowIsoTimestamp();
        page["updatedAt"] = now;
        // The new manifest entry takes its title, icon and icon type from the version, with
        // filename as the page id plus ".json".
        boost::json::object entry{{"id", pageId},
                                  {"title", textAt(page, "title").value_or("")},
                                  {"filename", std::string(pageId) + ".json"}};
        for (const std::string_view key : {"icon", "iconType"}) {
          if (const auto* value = page.if_contains(key)) entry[key] = *value;
        }
        // A version without createdAt gets the restore time as its creation time.
        entry["createdAt"] = textAt(page, "createdAt").value_or(now);
        entry["updatedAt"] = now;
        const auto title = std::string(textAt(page, "title").value_or(""));
        const auto content = page.contains("content") ? page.at("content") : boost::json::value();
        {
          ManifestSession manifest(engine, vaultPath, log);
          const auto* loaded = manifest.load();
          if (loaded == nullptr) return nullptr;
          // Never over a page the vault still has, listed, in the trash or on disk.
          if (findById(loaded->at("pages").get_array(), pageId) ||
              invariants::isInTrash(*loaded, pageId) || engine.files.exists(file.path())) {
            log("Refusing to restore over a page the vault still has:", {pageId});
            return nullptr;
          }
          // The file is written and the entry stored while the same manifest session is open.
          if (!file.write(*pageFile)) return nullptr;
          if (!entries::storePageEntry(engine, manifest, log, vaultPath, entry)) {
            // Without its entry the file would be a page nobody lists: it goes again.
            file.discard();
            engine.files.remove(file.path());
            return nullptr;
          }
        }
        // Recorded only after the file and its entry both succeeded.
        target->history->record(target->vaultId, pageId, json::stringify(*pageFile, 2), "restore");
        links::updateLinkIndex(engine, sink, vaultPath, pageId, title, content);
        // The caller receives the manifest entry as it was stored.
        return entry;
      });
}

bool clearHistory(EngineContext& engine, const LogSink& sink, std::string_view vaultPath) {
  const ServiceLog log(sink, kHistoryService);
  return guarded(log, "Failed to clear history:", false, [&] {
    const auto target = targetOf(engine, log, vaultPath);
    // False both when there is no history for the vault and when clearing it fails.
    return target && target->history->clear(target->vaultId);
  });
}

void setHistoryBudget(EngineContext& engine, std::uint64_t bytes) {
  // Without a configured history the budget is dropped; this command is not run through guarded.
  if (engine.config.history) engine.config.history->setBudget(bytes);
}

}  // namespace vantelo::core::history
