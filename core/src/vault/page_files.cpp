#include "vault/page_files.hpp"

#include "vantelo/json/json.hpp"
#include "vault/document_shapes.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/link_index.hpp"
#include "vault/manifest_entries.hpp"
#include "vault/timestamps.hpp"
#include "vault/uuid.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::pages {

namespace {

using Session = JsonFileStore::Session;

Session openPageFile(EngineContext& engine, const ServiceLog& log, std::string_view vaultPath,
                     std::string_view pageId) {
  return engine.store.open(pageFilePath(vaultPath, pageId), JsonFileStore::Caching::none, log);
}

/** Page ids become file names: one that would leave the vault folder is refused. */
bool acceptablePageId(const ServiceLog& log, std::string_view pageId) {
  if (isPlainName(pageId)) return true;
  log("Refusing a page id that would leave the vault folder:", {pageId});
  return false;
}

/** The page file in the session, or null (logged) when it is missing or not a page file. */
const boost::json::value* readPageFile(EngineContext& engine, const ServiceLog& log,
                                       Session& file) {
  if (!engine.files.exists(file.path())) {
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

std::string compact(const boost::json::object& record) { return json::stringify(record, 0); }

void setIfGiven(boost::json::object& record, std::string_view key,
                const std::optional<boost::json::value>& value) {
  if (value) record[key] = *value;
}

void logSaveDetails(const ServiceLog& log, const Session& file, const boost::json::value& content) {
  const auto* children =
      content.is_object() ? content.get_object().if_contains("children") : nullptr;
  const auto* list = children && children->is_array() ? &children->get_array() : nullptr;
  log("savePage() writing to file",
      {compact({{"pagePath", file.path().string()}, {"childrenCount", list ? list->size() : 0}})});
  if (list == nullptr || list->empty() || !list->front().is_object()) return;
  const auto& first = list->front().get_object();
  boost::json::object details;
  if (const auto* element = first.if_contains("element")) details["element"] = *element;
  for (const std::string_view key : {"props", "data"}) {
    if (const auto* value = first.if_contains(key)) details[key] = json::stringify(*value, 0);
  }
  log("savePage() first child props", {compact(details)});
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
    if (!openPageFile(engine, log, vaultPath, id).write(pageFile)) return nullptr;
    entries::savePageReference(engine, sink, vaultPath, entry);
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
  boost::json::object called{{"pageId", pageId}, {"vaultPath", vaultPath}};
  if (const auto element = textAt(content, "element")) called["contentElement"] = *element;
  log("savePage() called", {compact(called)});
  return guarded(log, "Failed to save page:", false, [&] {
    if (!acceptablePageId(log, pageId)) return false;
    // Held until the link index is updated too, so two saves of one page
    // leave the file and the index from the same (the later) save.
    auto file = openPageFile(engine, log, vaultPath, pageId);
    if (readPageFile(engine, log, file) == nullptr) {
      log("Page not found for saving:", {pageId});
      return false;
    }
    auto& page = file.edit().get_object()["page"].get_object();
    page["content"] = content;
    page["updatedAt"] = nowIsoTimestamp();
    if (options.title && !options.title->empty()) page["title"] = *options.title;
    setIfGiven(page, "icon", options.icon);
    setIfGiven(page, "iconType", options.iconType);
    const std::string title(options.title && !options.title->empty()
                                ? *options.title
                                : textAt(page, "title").value_or(""));
    logSaveDetails(log, file, content);
    if (!file.save()) return false;
    log("savePage() file written successfully", {compact({{"pagePath", file.path().string()}})});
    return links::updateLinkIndex(engine, sink, vaultPath, pageId, title, content);
  });
}

bool deletePage(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                std::string_view pageId) {
  const ServiceLog log(sink, kPageService);
  return guarded(log, "Failed to delete page:", false, [&] {
    if (!acceptablePageId(log, pageId)) return false;
    {
      auto file = openPageFile(engine, log, vaultPath, pageId);
      try {
        if (engine.files.exists(file.path())) engine.files.remove(file.path());
      } catch (const fs::FsError& error) {
        log("Failed to remove:", {file.path().string(), error.what()});
      }
    }
    entries::deletePageReference(engine, sink, vaultPath, pageId);
    links::removeFromLinkIndex(engine, sink, vaultPath, pageId);
    return true;
  });
}

}  // namespace vantelo::core::pages
