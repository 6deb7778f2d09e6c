#pragma once
// The vault engine as the bridge sees it: a table of named commands
// ("vault.createVault", "page.savePage", ...) taking one JSON record of named
// arguments. The host registers every name in the window's permission set,
// checks `pathArguments` against its file-system scope, and calls `run` from
// its worker pool. `run` is safe to call concurrently: the engine itself
// serialises read-modify-write sequences on one manifest or on the registry.

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vantelo/core/outside_change.hpp"
#include "vantelo/core/page_changes.hpp"
#include "vantelo/core/page_history.hpp"
#include "vantelo/fs/file_system.hpp"

namespace vantelo::core {

/** Receives each log line a command produces, with its bracketed prefix. */
using LogSink = std::function<void(std::string_view line)>;

/** A malformed call (unknown command, missing or ill-typed argument). */
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EngineConfig {
  /** Where `vaults.json` lives. */
  std::filesystem::path appDataDir;
  /** Folders `deleteVaultData` must never erase (the scope roots). */
  std::vector<std::filesystem::path> protectedRoots;
  /**
   * How long manifest changes that lose no user content in a crash (link
   * index updates, moves into the trash, a page entry's new `updatedAt`) wait
   * in memory before one background write carries them all. Zero writes
   * every change before its reply.
   */
  std::chrono::milliseconds deferredWriteDelay{0};
  /** Where earlier versions of pages go; none in tests and tools that need no history. */
  std::shared_ptr<PageHistory> history{};
  /**
   * Where the lock files of open vaults go, so that one vault is open in one
   * process at a time. Empty: no lock (tests, tools).
   */
  std::filesystem::path lockFolder{};
  /**
   * Receives every change made outside the engine to the vault it opened
   * last (other editors, sync tools), on the watcher's thread. Without it
   * the vault is not watched.
   */
  std::function<void(const OutsideChange&)> onOutsideChange{};
  /** How long the watcher lets a burst of file events settle before it looks. */
  std::chrono::milliseconds watchSettle{100};
  /** Told of every change to pages (the search index); none in tests and tools. */
  std::shared_ptr<PageChanges> pageChanges{};
  /**
   * Called (on a thread of its own) when a later process found the vault
   * this engine holds open and asks for this process's window to be shown.
   * Without it, or without a lock folder, nobody is listening.
   */
  std::function<void()> onShowRequest{};
};

/** The delay the application runs with. */
inline constexpr std::chrono::milliseconds kApplicationWriteDelay{250};

/**
 * How long flush() waits for operations still holding a file before it gives
 * up on that file: an exit must not hang on one stuck call.
 */
inline constexpr std::chrono::milliseconds kFlushLimit{5000};

class EngineCommands {
 public:
  EngineCommands(EngineConfig config, std::shared_ptr<fs::FileSystem> fileSystem);
  /** Writes the manifest changes still waiting, like flush(). */
  ~EngineCommands();
  EngineCommands(const EngineCommands&) = delete;
  EngineCommands& operator=(const EngineCommands&) = delete;

  /** Every command name this engine serves. */
  const std::vector<std::string>& names() const;
  /**
   * The path-valued arguments of a call (a folder argument, or the `path` of
   * a vault record), for the caller's scope check.
   */
  std::vector<std::string> pathArguments(std::string_view name,
                                         const boost::json::object& args) const;
  /**
   * The call's arguments with each path-valued one replaced by what `resolve`
   * makes of it: the caller's scope check, which throws to refuse the call.
   * The engine then works on exactly the folder that was checked, not on a
   * spelling that a link swapped in later could send elsewhere.
   */
  boost::json::object withResolvedPaths(
      std::string_view name, boost::json::object args,
      const std::function<std::string(const std::string& path)>& resolve) const;
  /** Runs one command; storage failures become the neutral result, never a throw. */
  boost::json::value run(std::string_view name, const boost::json::object& args,
                         const LogSink& log);
  /**
   * Like run(), with the result as compact JSON text, for the commands that
   * answer with a whole manifest list (pages, folders, trash): the text is
   * made from the manifest in memory without a copy and kept until the
   * manifest changes. Null for every other command.
   */
  /** Whether runText serves `name`. */
  bool hasTextResult(std::string_view name) const;
  std::shared_ptr<const std::string> runText(std::string_view name, const boost::json::object& args,
                                             const LogSink& log);
  /**
   * Writes every manifest change still waiting for its deferred write. Waits
   * at most `limit` for operations that hold a manifest; true when nothing
   * was left unwritten (what was left is logged to stderr).
   */
  bool flush(std::chrono::milliseconds limit = kFlushLimit);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantelo::core
