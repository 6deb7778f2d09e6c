/*
 * Routes each bridge call by window and command name. The window's permission set is checked
 * first. The command is then looked up and run inline on the caller's thread, on the worker pool,
 * or through an asynchronous start routine. Each path ends by handing done a Reply, with handler
 * throws turned into failure replies and the call's log lines attached.
 */
#include "dispatcher.hpp"

#include <algorithm>

#include "scope.hpp"

namespace vantelo::bridge {

namespace {

bool inUnsupportedGroup(std::string_view name) {
  // The group is the text before the first dot, or the whole name when there is none:
  // "tray.create" gives "tray".
  const auto group = name.substr(0, name.find('.'));
  const auto& groups = unsupportedGroups();
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Runs a synchronous handler and turns any throw into an error reply. Scope
// refusals are logged as well: they are the interesting ones to see.
Reply runGuarded(Call& call, const Command& command) {
  try {
    // A runText handler that returns null falls through to run, so a command can answer as
    // ready-made JSON text only when it has it.
    if (command.runText) {
      if (auto text = command.runText(call)) {
        auto reply = Reply::success(nullptr, call.log.take());
        reply.valueText = std::move(text);
        return reply;
      }
    }
    auto result = command.run(call);
    return Reply::success(std::move(result), call.log.take());
  } catch (const ScopeError& error) {
    call.log.line("[bridge] Refused " + call.name + ": " + error.what());
    return Reply::failure(error.what(), call.log.take());
  } catch (const std::exception& error) {
    return Reply::failure(error.what(), call.log.take());
  }
}

}  // namespace

Dispatcher::Dispatcher(WorkerPool& pool) : pool_(pool) {}

void Dispatcher::setPermissions(std::string window, PermissionSet permissions) {
  permissions_.insert_or_assign(std::move(window), std::move(permissions));
}

void Dispatcher::allow(std::string_view window, std::string name) {
  auto found = permissions_.find(window);
  if (found == permissions_.end()) {
    // A window with no permission set yet gets an empty one, which then allows this single
    // command.
    found = permissions_.emplace(std::string(window), PermissionSet{}).first;
  }
  found->second.allow(std::move(name));
}

void Dispatcher::add(std::string name, Command command) {
  commands_.insert_or_assign(std::move(name), std::move(command));
}

std::optional<std::string> Dispatcher::refusal(std::string_view window,
                                               std::string_view name) const {
  const auto permissions = permissions_.find(window);
  if (permissions == permissions_.end()) return "Unknown window: " + std::string(window);
  if (!permissions->second.allows(name)) {
    return "Command " + std::string(name) + " is not allowed for window " + std::string(window);
  }
  return std::nullopt;
}

void Dispatcher::dispatch(std::string window, std::string name, boost::json::object args,
                          ReplyFn done) {
  // Shared ownership lets a Worker task or an Async completion keep the call alive after dispatch
  // returns.
  auto call = std::make_shared<Call>();
  call->window = std::move(window);
  call->name = std::move(name);
  call->args = std::move(args);

  if (auto refused = refusal(call->window, call->name)) {
    call->log.line("[bridge] " + *refused);
    done(Reply::failure(std::move(*refused), call->log.take()));
    return;
  }
  const auto found = commands_.find(call->name);
  // An unknown command fails without the call's log. The message tells groups the host never
  // supports apart from commands this run mode did not register.
  if (found == commands_.end()) {
    done(Reply::failure(inUnsupportedGroup(call->name)
                            ? call->name + " is not supported: Vantelo has no native menus, "
                                           "tray icons, images or resource handles"
                            : call->name + " is not available in this mode"));
    return;
  }
  const Command& command = found->second;
  switch (command.execution) {
    case Execution::Inline:
      done(runGuarded(*call, command));
      return;
    case Execution::Worker: {
      std::vector<std::string> keys;
      try {
        if (command.orderKeys) keys = command.orderKeys(*call);
      } catch (const std::exception&) {
        // Malformed arguments: the handler reports them; the call just runs unordered.
      }
      // The task owns a copy of the handler, so it may outlive the dispatcher.
      pool_.submit(std::move(keys),
                   [call, command, done = std::move(done)] { done(runGuarded(*call, command)); });
      return;
    }
    case Execution::Async: {
      ReplyFn complete = [call, done = std::move(done)](Reply reply) {
        // The call's own log lines come first, followed by those the reply already carries.
        auto logs = call->log.take();
        logs.insert(logs.end(), reply.logs.begin(), reply.logs.end());
        reply.logs = std::move(logs);
        done(std::move(reply));
      };
      // A start routine throws only before it has replied.
      try {
        command.start(*call, complete);
      } catch (const std::exception& error) {
        complete(Reply::failure(error.what()));
      }
      return;
    }
  }
}

}  // namespace vantelo::bridge
