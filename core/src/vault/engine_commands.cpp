#include "vantelo/core/engine_commands.hpp"

namespace vantelo::core {

struct EngineCommands::Impl {
  EngineConfig config;
  std::shared_ptr<fs::FileSystem> fileSystem;
  std::vector<std::string> names;
};

EngineCommands::EngineCommands(EngineConfig config, std::shared_ptr<fs::FileSystem> fileSystem)
    : impl_(std::make_unique<Impl>(Impl{std::move(config), std::move(fileSystem), {}})) {}

EngineCommands::~EngineCommands() = default;

const std::vector<std::string>& EngineCommands::names() const { return impl_->names; }

std::vector<std::string> EngineCommands::pathArguments(std::string_view,
                                                       const boost::json::object&) const {
  return {};
}

boost::json::value EngineCommands::run(std::string_view name, const boost::json::object&,
                                       const LogSink&) {
  throw CommandError("Unknown engine command: " + std::string(name));
}

}  // namespace vantelo::core
