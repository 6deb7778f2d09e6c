/*
 * Registers the asynchronous search.query command. Each call is numbered on the dispatching
 * thread, then argument parsing and the search run on the worker pool, and the reply goes back
 * through the dispatcher's callback. A shared NewestQueries records the latest number per window.
 * The query carries a cancelled predicate that compares against that number; it is checked once
 * before searching and handed to the search service with the query.
 */
#include "search_commands.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace vantelo::bridge {

namespace {

constexpr double kDefaultLimit = 20;
constexpr double kMaxLimit = 200;

/** The arrival number of each window's newest query. */
class NewestQueries {
 public:
  // One counter serves every window, so numbers only grow; the map keeps just the latest number
  // per window.
  std::uint64_t arrive(const std::string& window) {
    std::lock_guard guard(mutex_);
    const auto number = ++next_;
    newest_[window] = number;
    return number;
  }
  bool superseded(const std::string& window, std::uint64_t number) {
    std::lock_guard guard(mutex_);
    // A window never seen gets entry 0 here, which no number from arrive can equal, since those
    // start at 1.
    return newest_[window] != number;
  }

 private:
  std::mutex mutex_;
  std::uint64_t next_ = 0;
  std::map<std::string, std::uint64_t> newest_;
};

std::size_t limitArg(const Call& call) {
  const auto* value = call.args.if_contains("limit");
  // A missing or null limit means the default of 20.
  if (value == nullptr || value->is_null()) return static_cast<std::size_t>(kDefaultLimit);
  if (!value->is_number()) throw CommandError("search.query: \"limit\" must be a number");
  const double limit = value->to_number<double>();
  if (!std::isfinite(limit)) throw CommandError("search.query: \"limit\" must be finite");
  // Fractions are floored and the result held between 1 and 200: 0.5 becomes 1, 37.9 becomes 37,
  // 1e9 becomes 200.
  return static_cast<std::size_t>(std::clamp(std::floor(limit), 1.0, kMaxLimit));
}

core::SearchQuery queryOf(const Call& call, const HostContext& context) {
  const auto vaultPath = textArg(call, "vaultPath");
  // Any ".." component is refused outright before the scope check, which would otherwise fold it
  // away lexically.
  for (const auto& part : std::filesystem::path(vaultPath)) {
    if (part == "..") throw ScopeError("Path must not contain '..': " + vaultPath);
  }
  core::SearchQuery query;
  // The search runs on the canonical path returned by the scope, not on the text the window sent.
  query.vaultPath = context.scope->check(vaultPath).native();
  query.text = textArg(call, "query");
  query.limit = limitArg(call);
  // An empty folderId leaves the field unset.
  if (auto folder = optionalTextArg(call, "folderId"); !folder.empty()) query.folderId = folder;
  return query;
}

}  // namespace

void registerSearchCommands(Dispatcher& dispatcher, WorkerPool& pool,
                            std::shared_ptr<const HostContext> context,
                            std::shared_ptr<core::SearchService> search) {
  auto newest = std::make_shared<NewestQueries>();
  Command command;
  command.execution = Execution::Async;
  // Started on the dispatching thread, so arrival order is the order the
  // window sent its queries in; the work runs on the pool.
  command.start = [&pool, context, search, newest](Call& call, ReplyFn done) {
    // Numbered before submitting, so a later call from the same window marks this one superseded
    // even while it still waits in the pool.
    const auto number = newest->arrive(call.window);
    auto task = [&call, context, search, newest, number, done = std::move(done)] {
      try {
        auto query = queryOf(call, *context);
        const auto window = call.window;
        // The predicate holds its own copy of the window name instead of reading it from call.
        query.cancelled = [newest, window, number] { return newest->superseded(window, number); };
        // A query overtaken while still queued answers {cancelled: true} without searching.
        if (query.cancelled()) {
          done(Reply::success(boost::json::object{{"cancelled", true}}));
          return;
        }
        done(Reply::success(search->query(query)));
      } catch (const ScopeError& error) {
        // Scope refusals are also written to the call's log; other errors only fail the reply.
        call.log.line("[bridge] Refused " + call.name + ": " + error.what());
        done(Reply::failure(error.what()));
      } catch (const std::exception& error) {
        done(Reply::failure(error.what()));
      }
    };
    // No keys, so searches go straight to the ready list and never wait on each other or on keyed
    // tasks.
    pool.submit({}, std::move(task));
  };
  dispatcher.add("search.query", std::move(command));
}

}  // namespace vantelo::bridge
