#include "engine_bridge.hpp"

namespace vantelo::bridge {

namespace {

// The engine receives the path as the caller wrote it, so a path whose
// canonical form lies in the scope must not reach anywhere else once the
// kernel resolves it: `..` is refused outright (it could pass through a
// folder the engine creates), symlinks resolve the same way for both.
void checkPathArguments(const HostContext& context, const core::EngineCommands& engine,
                        const Call& call) {
  for (const auto& path : engine.pathArguments(call.name, call.args)) {
    for (const auto& part : std::filesystem::path(path)) {
      if (part == "..") throw ScopeError("Path must not contain '..': " + path);
    }
    context.scope->check(path);
  }
}

}  // namespace

void registerEngineCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context,
                            std::shared_ptr<core::EngineCommands> engine) {
  for (const auto& name : engine->names()) {
    dispatcher.allow("main", name);
    dispatcher.add(
        name, Command{Execution::Worker,
                      [context, engine](Call& call) -> boost::json::value {
                        checkPathArguments(*context, *engine, call);
                        return engine->run(call.name, call.args,
                                           [&call](std::string_view line) { call.log.line(line); });
                      },
                      {},
                      [engine](const Call& call) {
                        std::vector<std::string> keys;
                        for (const auto& path : engine->pathArguments(call.name, call.args)) {
                          keys.push_back(std::filesystem::path(path).lexically_normal().native());
                        }
                        return keys;
                      }});
  }
}

}  // namespace vantelo::bridge
