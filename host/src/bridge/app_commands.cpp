#include "app_commands.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vantelo::bridge {

namespace {

void addInline(Dispatcher& dispatcher, std::string name,
               std::function<boost::json::value(Call&)> run) {
  dispatcher.add(std::move(name), Command{Execution::Inline, std::move(run), {}, {}, {}});
}

std::uint64_t listenerId(const Call& call) {
  const auto* id = call.args.if_contains("eventId");
  if (id == nullptr) id = call.args.if_contains("id");
  if (id == nullptr || !id->is_number()) {
    throw CommandError("Invalid argument 'eventId' for " + call.name + ": expected a number");
  }
  return id->to_number<std::uint64_t>();
}

boost::json::value payloadOf(const Call& call) {
  const auto* payload = call.args.if_contains("payload");
  return payload == nullptr ? boost::json::value(nullptr) : *payload;
}

// The only window is `main`; a target may be named by label text or by a
// record carrying the label.
void checkTarget(const Call& call) {
  const auto* target = call.args.if_contains("target");
  std::string label;
  if (target != nullptr && target->is_string()) label = target->get_string();
  if (target != nullptr && target->is_object()) {
    if (const auto* inner = target->get_object().if_contains("label");
        inner && inner->is_string()) {
      label = inner->get_string();
    }
  }
  if (label != "main")
    throw CommandError("Unknown event target: " +
                       boost::json::serialize(target ? *target : nullptr));
}

// What the interface needs to decide how to start with the command line's
// PATH: whether it is there, a folder, and reachable. The scope check is the
// same one every file command makes; naming a path never adds it to the scope.
boost::json::value launchPathRecord(const HostContext& context) {
  if (!context.launchPath) return nullptr;
  const auto& path = *context.launchPath;
  // What the system said when the path cannot be looked at: a missing path
  // is plain, but a link loop or a denied folder must not pass for missing.
  struct stat info {};
  const bool found = ::stat(path.c_str(), &info) == 0;
  const int lookupError = found ? 0 : errno;
  bool inScope = true;
  try {
    context.scope->check(path.native());
  } catch (const std::exception&) {
    // Outside every root, or a parent that cannot be resolved: unreachable.
    inScope = false;
  }
  boost::json::object record{{"path", path.native()},
                             {"exists", found},
                             {"isDirectory", found && S_ISDIR(info.st_mode)},
                             {"inScope", inScope}};
  if (lookupError != 0 && lookupError != ENOENT) record["error"] = std::strerror(lookupError);
  return record;
}

}  // namespace

std::string greeting(std::string_view name) {
  return "Hello, " + std::string(name) + "! This greeting comes from Vantelo's native side.";
}

void registerAppCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context,
                         std::shared_ptr<EventHub> events) {
  addInline(dispatcher, "app.name", [context](Call&) -> boost::json::value {
    return boost::json::string(context->identity.name);
  });
  addInline(dispatcher, "app.version", [context](Call&) -> boost::json::value {
    return boost::json::string(context->identity.version);
  });
  addInline(dispatcher, "app.identifier", [context](Call&) -> boost::json::value {
    return boost::json::string(context->identity.identifier);
  });
  // Built from source, not installed from a package: there is no bundle.
  addInline(dispatcher, "app.bundleType", [](Call&) -> boost::json::value { return nullptr; });
  addInline(dispatcher, "app.shellVersion", [context](Call&) -> boost::json::value {
    return boost::json::string(context->identity.shellVersion);
  });
  // Looks at the disk, so it runs on the pool.
  dispatcher.add("app.launchPath", Command{Execution::Worker,
                                           [context](Call&) -> boost::json::value {
                                             return launchPathRecord(*context);
                                           },
                                           {},
                                           {},
                                           {}});
  addInline(dispatcher, "app.registerListener", [events](Call& call) -> boost::json::value {
    return events->listen("app:" + textArg(call, "event"));
  });
  addInline(dispatcher, "app.removeListener", [events](Call& call) -> boost::json::value {
    events->unlisten(listenerId(call));
    return nullptr;
  });
}

void registerEventCommands(Dispatcher& dispatcher, std::shared_ptr<EventHub> events) {
  addInline(dispatcher, "event.listen", [events](Call& call) -> boost::json::value {
    return events->listen(textArg(call, "event"));
  });
  addInline(dispatcher, "event.unlisten", [events](Call& call) -> boost::json::value {
    events->unlisten(listenerId(call));
    return nullptr;
  });
  addInline(dispatcher, "event.emit", [events](Call& call) -> boost::json::value {
    events->emit(textArg(call, "event"), payloadOf(call));
    return nullptr;
  });
  addInline(dispatcher, "event.emitTo", [events](Call& call) -> boost::json::value {
    checkTarget(call);
    events->emit(textArg(call, "event"), payloadOf(call));
    return nullptr;
  });
}

void registerNativeCommands(Dispatcher& dispatcher) {
  addInline(dispatcher, "greet", [](Call& call) -> boost::json::value {
    return boost::json::string(greeting(textArg(call, "name")));
  });
}

}  // namespace vantelo::bridge
