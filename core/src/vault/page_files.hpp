#pragma once
// Page files, `<vault>/<pageId>.json`: created, read, saved and deleted, with
// the manifest's page entry and link index kept in step.

#include <boost/json.hpp>
#include <optional>
#include <string_view>

#include "vault/engine_context.hpp"

namespace vantelo::core::pages {

struct NewPageOptions {
  std::optional<boost::json::value> icon;
  std::optional<boost::json::value> iconType;
  std::optional<boost::json::value> parentId;
  /** The content tree; the interface supplies the default content of a new page. */
  boost::json::value content;
};

struct SaveOptions {
  std::optional<std::string_view> title;
  std::optional<boost::json::value> icon;
  std::optional<boost::json::value> iconType;
};

/** {pageRef, pageFile}, or null. */
boost::json::value createPage(EngineContext& engine, const LogSink& sink,
                              std::string_view vaultPath, std::string_view title,
                              const NewPageOptions& options);
/** The page file record, or null. */
boost::json::value loadPage(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                            std::string_view pageId);
/** Never creates a file: saving a page whose file is gone returns false. */
bool savePage(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
              std::string_view pageId, const boost::json::value& content,
              const SaveOptions& options);
bool deletePage(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                std::string_view pageId);

}  // namespace vantelo::core::pages
