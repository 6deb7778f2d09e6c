#include "vault/page_files.hpp"

#include "history/page_versions.hpp"
#include "vantelo/json/json.hpp"
#include "vault/document_shapes.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/link_index.hpp"
#include "vault/manifest_entries.hpp"
#include "vault/manifest_invariants.hpp"
#include "vault/manifest_session.hpp"
#include "vault/timestamps.hpp"
#include "vault/uuid.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::pages {

namespace {

using Session = JsonFileStore::Session;

Session openPageFile(EngineContext& engine, const ServiceLog& log, std::string_view vaultPath,
                     std::string_view pageId) {
  return engine.store.open(pageFilePath(vaultPath, pageId),
                           {JsonFileStore::Caching::none, kMaxJsonFileBytes, false, vaultPath, {}},
                           log);
}

/** Page ids become file names: only ids of the engine's own shape do. */
bool acceptablePageId(const ServiceLog& log, std::string_view pageId) {
  if (isEngineId(pageId)) return true;
  log("Refusing a page id that is not a page id:", {pageId});
  return false;
}

/** The page file in the session, or null (logged) when it is missing or not a page file. */
const boost::json::value* readPageFile(EngineContext& engine, const ServiceLog& log,
                                       Session& file) {
  // A link is there even when what it points at is not: the load refuses it by name.
  if (!engine.files.exists(file.path()) && !engine.files.isSymlink(file.path())) {
    log("Page file not found:", {file.path().string()});
    return nullptr;
  }
  const auto* page = file.load();
  if (page == nullptr) return nullptr;
  if (auto problem = pageFileProblem(*page)) {
    log("Failed to load page:", {file.path().string(), *problem});
    return nullptr;
  }
  return page;
}

/**
 * Another program (a sync tool, an editor) changed the page file since the
 * engine last read or wrote it, so the caller's save was made without that
 * version: it is kept beside the page as a conflict copy, which the engine
 * lists and the interface offers to merge, instead of being overwritten.
 */
void keepOutsideVersion(EngineContext& engine, const ServiceLog& log,
                        const std::filesystem::path& path) {
  std::filesystem::path copy = path;
  copy.replace_extension();
  copy += ".conflict-" + nowFileNameTimestamp() + ".json";
  try {
    const auto vaultPath = path.parent_path().string();
    engine.files.writeFileAtomic(copy,
                                 readVaultFile(engine.files, vaultPath, path, kMaxJsonFileBytes));
    log("Page file changed on disk since it was read; that version was kept as:", {copy.string()});
  } catch (const fs::FsError& error) {
    log("Failed to keep the page file's outside version:", {path.string(), error.what()});
  }
}

std::string compact(const boost::json::object& record) { return json::stringify(record, 0); }

void setIfGiven(boost::json::object& record, std::string_view key,
                const std::optional<boost::json::value>& value) {
  if (value) record[key] = *value;
}

// Page content is the user's own text: log lines carry ids, counts and sizes only.
void logSaveDetails(const ServiceLog& log, const Session& file, const boost::json::value& content) {
  const auto* children =
      content.is_object() ? content.get_object().if_contains("children") : nullptr;
  const auto* list = children && children->is_array() ? &children->get_array() : nullptr;
  log("savePage() writing to file",
      {compact({{"pagePath", file.path().string()}, {"childrenCount", list ? list->size() : 0}})});
}

/** Whether the page file exists but cannot be worked on: not JSON, or not a page file. */
bool isDamaged(EngineContext& engine, Session& file) {
  if (!engine.files.exists(file.path())) return false;
  if (file.status() == ReadStatus::notJson) return true;
  return file.status() == ReadStatus::ok;  // parsed, so readPageFile refused its shape
}

/**
 * A complete page file for a page whose file was damaged: the caller's
 * content, with identity, title and icon taken from the save's options, else
 * from the page's manifest entry.
 */
boost::json::object rebuiltPageFile(EngineContext& engine, const ServiceLog& log,
                                    std::string_view vaultPath, std::string_view pageId,
                                    const boost::json::value& content, const SaveOptions& options) {
  boost::json::object entry;
  {
    ManifestSession manifest(engine, vaultPath, log);
    if (const auto* loaded = manifest.load()) {
      const auto& pages = loaded->at("pages").get_array();
      if (const auto position = findById(pages, pageId)) entry = pages[*position].get_object();
    }
  }
  const std::string now = nowIsoTimestamp();
  boost::json::object page{{"id", pageId}};
  if (options.title && !options.title->empty()) {
    page["title"] = *options.title;
  } else {
    page["title"] = textAt(entry, "title").value_or("");
  }
  for (const std::string_view key : {"icon", "iconType"}) {
    const auto& given = key == "icon" ? options.icon : options.iconType;
    if (given) {
      page[key] = *given;
    } else if (const auto* stored = entry.if_contains(key)) {
      page[key] = *stored;
    }
  }
  page["createdAt"] = textAt(entry, "createdAt").value_or(now);
  page["updatedAt"] = now;
  page["content"] = content;
  return {{"version", kFormatVersion}, {"page", std::move(page)}};
}

}  // namespace

boost::json::value createPage(EngineContext& engine, const LogSink& sink,
                              std::string_view vaultPath, std::string_view title,
                              const NewPageOptions& options) {
  const ServiceLog log(sink, kPageService);
  return guarded(log, "Failed to create page:", boost::json::value(), [&]() -> boost::json::value {
    const std::string id = newUuid();
    const std::string now = nowIsoTimestamp();
    boost::json::object entry{{"id", id}, {"title", title}, {"filename", id + ".json"}};
    setIfGiven(entry, "icon", options.icon);
    setIfGiven(entry, "iconType", options.iconType);
    setIfGiven(entry, "parentId", options.parentId);
    entry["createdAt"] = now;
    entry["updatedAt"] = now;
    boost::json::object page{{"id", id}, {"title", title}};
    setIfGiven(page, "icon", options.icon);
    setIfGiven(page, "iconType", options.iconType);
    page["createdAt"] = now;
    page["updatedAt"] = now;
    page["content"] = options.content;
    boost::json::object pageFile{{"version", kFormatVersion}, {"page", std::move(page)}};
    auto file = openPageFile(engine, log, vaultPath, id);
    {
      ManifestSession manifest(engine, vaultPath, log);
      if (manifest.load() == nullptr) {
        log("Failed to create page:", {"the manifest cannot be read", vaultPath});
        return nullptr;
      }
      // A read-only vault is refused before anything is written.
      if (!engine.files.isWritable(manifest.file().path()) ||
          !engine.files.isWritable(file.path())) {
        log("Failed to create page:", {"the vault is read-only", vaultPath});
        return nullptr;
      }
      if (!file.write(pageFile)) return nullptr;
      if (!entries::storePageEntry(engine, manifest, log, vaultPath, entry)) {
        // Without its entry the file would be a page nobody lists: it goes again.
        file.discard();
        try {
          engine.files.remove(file.path());
        } catch (const fs::FsError& error) {
          log("Failed to remove:", {file.path().string(), error.what()});
        }
        log("Failed to create page:", {"the manifest could not record it", vaultPath});
        return nullptr;
      }
    }
    links::updateLinkIndex(engine, sink, vaultPath, id, title, options.content);
    return boost::json::object{{"pageRef", std::move(entry)}, {"pageFile", std::move(pageFile)}};
  });
}

boost::json::value loadPage(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                            std::string_view pageId) {
  const ServiceLog log(sink, kPageService);
  return guarded(log, "Failed to load page:", boost::json::value(), [&]() -> boost::json::value {
    if (!acceptablePageId(log, pageId)) return nullptr;
    auto file = openPageFile(engine, log, vaultPath, pageId);
    const auto* page = readPageFile(engine, log, file);
    return page == nullptr ? boost::json::value() : *page;
  });
}

bool savePage(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
              std::string_view pageId, const boost::json::value& content,
              const SaveOptions& options) {
  const ServiceLog log(sink, kPageService);
  log("savePage() called", {compact({{"pageId", pageId}, {"vaultPath", vaultPath}})});
  return guarded(log, "Failed to save page:", false, [&] {
    if (!acceptablePageId(log, pageId)) return false;
    // Held until the link index is updated too, so two saves of one page
    // leave the file and the index from the same (the later) save.
    auto file = openPageFile(engine, log, vaultPath, pageId);
    if (engine.store.changedSinceSeen(file.path())) keepOutsideVersion(engine, log, file.path());
    const bool found = readPageFile(engine, log, file) != nullptr;
    if (!found && !isDamaged(engine, file)) {
      log("Page not found for saving:", {pageId});
      return false;
    }
    std::string title;
    std::string written;
    if (found) {
      auto& page = file.edit().get_object()["page"].get_object();
      page["content"] = content;
      page["updatedAt"] = nowIsoTimestamp();
      if (options.title && !options.title->empty()) page["title"] = *options.title;
      setIfGiven(page, "icon", options.icon);
      setIfGiven(page, "iconType", options.iconType);
      title = options.title && !options.title->empty() ? *options.title
                                                       : textAt(page, "title").value_or("");
      logSaveDetails(log, file, content);
      written = json::stringify(file.edit(), 2);
      if (!file.save()) return false;
    } else {
      // The file is there but damaged: it goes aside, kept, and the caller's
      // page is written whole in its place instead of being dropped.
      const auto aside = file.moveAside();
      if (!aside) return false;
      log("Damaged page file moved aside to:", {aside->string()});
      auto rebuilt = rebuiltPageFile(engine, log, vaultPath, pageId, content, options);
      title = textAt(rebuilt.at("page"), "title").value_or("");
      logSaveDetails(log, file, content);
      written = json::stringify(rebuilt, 2);
      if (!file.write(std::move(rebuilt))) return false;
    }
    history::keepWrittenPage(engine, log, vaultPath, pageId, std::move(written));
    log("savePage() file written successfully", {compact({{"pagePath", file.path().string()}})});
    return links::updateLinkIndex(engine, sink, vaultPath, pageId, title, content);
  });
}

bool deletePage(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                std::string_view pageId) {
  const ServiceLog log(sink, kPageService);
  return guarded(log, "Failed to delete page:", false, [&] {
    if (!acceptablePageId(log, pageId)) return false;
    auto file = openPageFile(engine, log, vaultPath, pageId);
    std::string vaultId;
    {
      ManifestSession manifest(engine, vaultPath, log);
      const auto* loaded = manifest.load();
      if (loaded == nullptr) return false;
      vaultId = history::vaultIdIn(*loaded).value_or("");
      const auto position = findById(loaded->at("pages").get_array(), pageId);
      // Only the files of pages the manifest knows are ever deleted.
      if (!position && !invariants::isInTrash(*loaded, pageId)) {
        log("Refusing to delete a page the manifest does not list:", {pageId});
        return false;
      }
      // The entry goes first, on disk: a crash before the file is removed
      // leaves an unlisted file, never a listed page without its file.
      if (position) {
        auto& pages = manifest.edit()["pages"].get_array();
        pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(*position));
        if (!manifest.touchAndSave()) return false;
      }
    }
    links::removeFromLinkIndex(engine, sink, vaultPath, pageId);
    history::keepPageFileOnDisk(engine, log, vaultId, file.path(), "delete");
    try {
      if (engine.files.exists(file.path())) engine.files.remove(file.path());
    } catch (const fs::FsError& error) {
      log("Failed to remove:", {file.path().string(), error.what()});
    }
    return true;
  });
}

}  // namespace vantelo::core::pages
