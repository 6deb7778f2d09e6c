#pragma once
// Routes each invocation: the window's permission set first, then the
// command's handler, inline for pure work, on the worker pool for disk work,
// or started asynchronously (dialogs). Every failure becomes an error reply;
// nothing a caller sends can crash the host.

#include <boost/json.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "call.hpp"
#include "permissions.hpp"
#include "worker_pool.hpp"

namespace vantelo::bridge {

enum class Execution {
  /** Runs on the dispatching thread: pure computations and GUI queries. */
  Inline,
  /** Runs on the worker pool, ordered by the keys the command names. */
  Worker,
  /** Starts on the dispatching thread and completes later (dialogs, close). */
  Async,
};

struct Command {
  Execution execution = Execution::Inline;
  /** Inline and Worker commands: the result, or a throw for an error. */
  std::function<boost::json::value(Call&)> run;
  /** Async commands: must eventually call the ReplyFn exactly once. */
  std::function<void(Call&, ReplyFn)> start;
  /** Worker commands: keys (normalised paths) whose earlier tasks must finish first. */
  std::function<std::vector<std::string>(const Call&)> orderKeys;
  /**
   * Worker commands, optional: the result already as JSON text, or null to
   * fall back to `run`. For large results kept serialised between calls.
   */
  std::function<std::shared_ptr<const std::string>(Call&)> runText;
};

class Dispatcher {
 public:
  explicit Dispatcher(WorkerPool& pool);

  void setPermissions(std::string window, PermissionSet permissions);
  /** Grants `name` to `window` (used for the engine's commands). */
  void allow(std::string_view window, std::string name);
  void add(std::string name, Command command);

  /**
   * Serves one invocation. `done` is called exactly once, on the calling
   * thread for inline commands and on a worker thread for disk work.
   */
  void dispatch(std::string window, std::string name, boost::json::object args, ReplyFn done);

 private:
  std::optional<std::string> refusal(std::string_view window, std::string_view name) const;

  WorkerPool& pool_;
  std::map<std::string, PermissionSet, std::less<>> permissions_;
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace vantelo::bridge
