#include "engine_bridge.hpp"

namespace vantelo::bridge {

namespace {

// Every path argument (a vault record's path too) is checked against the
// scope and then replaced by the resolved path the check produced: the engine
// works on the very folder that was checked, and a link swapped into the
// spelled path afterwards changes nothing. `..` is refused outright (it could
// pass through a folder the engine creates).
void resolvePathArguments(const HostContext& context, const core::EngineCommands& engine,
                          Call& call) {
  call.args = engine.withResolvedPaths(
      call.name, std::move(call.args), [&context](const std::string& path) {
        for (const auto& part : std::filesystem::path(path)) {
          if (part == "..") throw ScopeError("Path must not contain '..': " + path);
        }
        return context.scope->check(path).native();
      });
}

// Calls on one folder run in order, whatever spelling each used.
std::string orderingKey(const HostContext& context, const std::string& path) {
  try {
    return context.scope->check(path).native();
  } catch (const std::exception&) {
    return std::filesystem::path(path).lexically_normal().native();
  }
}

}  // namespace

void registerEngineCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context,
                            std::shared_ptr<core::EngineCommands> engine) {
  for (const auto& name : engine->names()) {
    dispatcher.allow("main", name);
    const auto log = [](Call& call) {
      return [&call](std::string_view line) { call.log.line(line); };
    };
    Command command{Execution::Worker,
                    [context, engine, log](Call& call) -> boost::json::value {
                      resolvePathArguments(*context, *engine, call);
                      return engine->run(call.name, call.args, log(call));
                    },
                    {},
                    [context, engine](const Call& call) {
                      std::vector<std::string> keys;
                      for (const auto& path : engine->pathArguments(call.name, call.args)) {
                        keys.push_back(orderingKey(*context, path));
                      }
                      return keys;
                    },
                    {}};
    // The whole-list loads answer with text the engine keeps between calls.
    if (engine->hasTextResult(name)) {
      command.runText = [context, engine, log](Call& call) {
        resolvePathArguments(*context, *engine, call);
        return engine->runText(call.name, call.args, log(call));
      };
    }
    dispatcher.add(name, std::move(command));
  }
}

}  // namespace vantelo::bridge
