#pragma once
// Earlier versions of pages, kept outside the vault folder so a sync tool
// never copies them. The engine records a version whenever a page's content is
// about to change in a way the user may want to undo: saves (throttled),
// restores, merges, outside changes, imports, trash moves and deletions.
// The history store implements this; the engine runs without one when the
// configuration gives none (tests, tools).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantelo::core {

/** One stored version of a page, as the version list shows it. */
struct PageVersion {
  std::int64_t versionId = 0;
  /** Milliseconds since the Unix epoch. */
  std::int64_t savedAt = 0;
  /** Bytes of the page text the version holds. */
  std::uint64_t size = 0;
  std::string reason;
};

/** A page deleted for ever whose last version history still holds. */
struct DeletedPage {
  std::string pageId;
  std::string title;
  /** Milliseconds since the Unix epoch. */
  std::int64_t deletedAt = 0;
};

class PageHistory {
 public:
  virtual ~PageHistory() = default;
  /**
   * Keeps `pageText` (the page file's whole text) as a version of the page.
   * `reason` is one of "save", "close", "restore", "merge", "outside",
   * "import", "trash", "delete". Never throws; a failure is logged and lost.
   * Saves are kept at most once a minute per page: the newest save of the
   * minute is held and kept when the minute ends, at flush() or before any
   * other version of that page. "delete" marks the page deleted for ever;
   * any other reason marks it present again.
   */
  virtual void record(std::string_view vaultId, std::string_view pageId, std::string_view pageText,
                      std::string_view reason) = 0;
  /** The newest version's text of the page, if history holds one. */
  virtual std::optional<std::string> latest(std::string_view vaultId, std::string_view pageId) = 0;

  /** The page's versions, newest first. */
  virtual std::vector<PageVersion> versions(std::string_view /*vaultId*/,
                                            std::string_view /*pageId*/) {
    return {};
  }
  /** The text of one version of the page, if history holds it. */
  virtual std::optional<std::string> read(std::string_view /*vaultId*/, std::string_view /*pageId*/,
                                          std::int64_t /*versionId*/) {
    return std::nullopt;
  }
  /** Pages deleted for ever that are still restorable, newest deletion first. */
  virtual std::vector<DeletedPage> deletedPages(std::string_view /*vaultId*/) { return {}; }
  /** Forgets every version of the vault's pages. */
  virtual bool clear(std::string_view /*vaultId*/) { return true; }
  /** The most bytes one vault's history may take; older versions go first beyond it. */
  virtual void setBudget(std::uint64_t /*bytes*/) {}
  /** Keeps every held save and waits until everything recorded is stored. */
  virtual void flush() {}
};

}  // namespace vantelo::core
