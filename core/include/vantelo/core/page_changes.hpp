#pragma once
// Told of every change the engine makes to a vault's pages, so that what is
// derived from them outside the vault (the search index) follows. The engine
// calls it after a command's work is done, on the thread that ran the command:
// an implementation only notes the change and does its work elsewhere, so a
// save's reply never waits for it. The engine runs without one when the
// configuration gives none (tests, tools).

#include <string>
#include <string_view>
#include <vector>

namespace vantelo::core {

class PageChanges {
 public:
  virtual ~PageChanges() = default;
  /** These pages were created, saved, renamed, moved, trashed or deleted. */
  virtual void pagesChanged(std::string_view vaultPath, std::vector<std::string> pageIds) = 0;
  /**
   * Which pages the vault lists may have changed in ways the command does not
   * name page by page (a folder trashed or restored, the trash emptied, the
   * vault opened).
   */
  virtual void pageListChanged(std::string_view vaultPath) = 0;
  /**
   * The vault's data was deleted: what was derived from its pages (an index
   * holding their text) goes with it, so no note text outlives the notes.
   */
  virtual void vaultDataDeleted(std::string_view vaultPath, std::string_view vaultId) = 0;
};

}  // namespace vantelo::core
