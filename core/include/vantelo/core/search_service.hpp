#pragma once
// Full-text search over vaults: one index file per vault id in a folder of the
// user's cache (never in the vault), kept current from the engine's page
// changes on a thread of its own, and queried from any thread. The index is
// derived: a missing, damaged or older index is set aside and built anew in
// the background, and queries answer from the part built so far.

#include <boost/json.hpp>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantelo/core/engine_commands.hpp"
#include "vantelo/core/page_changes.hpp"
#include "vantelo/fs/file_system.hpp"

namespace vantelo::core {

struct SearchQuery {
  std::string vaultPath;
  std::string text;
  std::size_t limit = 20;
  /** Only pages in this folder or the folders under it. */
  std::optional<std::string> folderId;
  /** Polled while the query runs; true stops it (a newer query superseded it). */
  std::function<bool()> cancelled;
};

class SearchService : public PageChanges {
 public:
  /** `indexFolder` is created (mode 0700) when missing. */
  SearchService(std::filesystem::path indexFolder, std::shared_ptr<fs::FileSystem> files,
                LogSink log = {});
  ~SearchService() override;
  SearchService(const SearchService&) = delete;
  SearchService& operator=(const SearchService&) = delete;

  /** The engine pages are read through; held weakly (the engine holds this service). */
  void attach(std::weak_ptr<EngineCommands> engine);

  /**
   * {results: [{pageId, title, folderPath, updatedAt, titleMatches,
   * snippets: [{text, matches, blockId}]}], total, totalCapped, complete,
   * progress: {indexed, pages}}, or {cancelled: true, …} when superseded.
   * Any query text gives results or none; never throws for the text.
   */
  boost::json::value query(const SearchQuery& query);

  /** For the engine and for a watcher of outside changes: these pages may have changed. */
  void pagesChanged(std::string_view vaultPath, std::vector<std::string> pageIds) override;
  void pageListChanged(std::string_view vaultPath) override;
  /** Removes the vault's index file once the indexing thread is done with it. */
  void vaultDataDeleted(std::string_view vaultPath, std::string_view vaultId) override;

  /** Waits until the work queued so far is done (tests and benchmarks). */
  void waitIdle();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/**
 * The listener to give the engine (EngineConfig::pageChanges): it forwards to
 * the service while the service lives, and holds it only weakly, so the
 * engine never keeps the service (and its thread) alive.
 */
std::shared_ptr<PageChanges> pageChangesFor(const std::shared_ptr<SearchService>& service);

}  // namespace vantelo::core
