#pragma once
// Earlier versions of pages, kept outside the vault folder so a sync tool
// never copies them. The engine records a version whenever a page's content is
// about to change in a way the user may want to undo: saves (throttled),
// restores, merges, outside changes, imports, trash moves and deletions.
// The history store implements this; the engine runs without one when the
// configuration gives none (tests, tools).

#include <optional>
#include <string>
#include <string_view>

namespace vantelo::core {

class PageHistory {
 public:
  virtual ~PageHistory() = default;
  /**
   * Keeps `pageText` (the page file's whole text) as a version of the page.
   * `reason` is one of "save", "close", "restore", "merge", "outside",
   * "import", "trash", "delete". Never throws; a failure is logged and lost.
   */
  virtual void record(std::string_view vaultId, std::string_view pageId, std::string_view pageText,
                      std::string_view reason) = 0;
  /** The newest version's text of the page, if history holds one. */
  virtual std::optional<std::string> latest(std::string_view vaultId, std::string_view pageId) = 0;
};

}  // namespace vantelo::core
