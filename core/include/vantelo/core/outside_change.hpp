#pragma once
// What the vault watcher reports: changes to a vault's files that this engine
// did not make (a sync tool, another editor, a file manager).

#include <string>
#include <vector>

namespace vantelo::core {

struct OutsideChange {
  /** The vault folder, resolved. */
  std::string vaultPath;
  /** Listed pages whose files changed. */
  std::vector<std::string> changed;
  /** Listed pages whose files are gone. */
  std::vector<std::string> removed;
  /** Page files that appeared but are not listed ("found pages"). */
  std::vector<std::string> appeared;
  /** File names (in the vault folder or `.vantelo/`) of copies sync tools made of conflicting
   * versions. */
  std::vector<std::string> conflictCopies;
  bool manifestChanged = false;
  /**
   * So many pages vanished at once, or the vault folder or its manifest did,
   * that the engine stopped writing the manifest until the user decides.
   */
  bool writesHeld = false;
};

}  // namespace vantelo::core
