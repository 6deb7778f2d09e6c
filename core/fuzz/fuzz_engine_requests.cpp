// Every engine command, called with hostile argument records, on a small vault
// in memory. The first input byte picks the command; the second how the rest
// (parsed as JSON) becomes the arguments: as the whole record, merged over a
// well-formed record, or as the value of every argument name the commands
// know. A bad record must end in a malformed-call error or the neutral result,
// never a crash or another exception, and the files must still parse.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hostile_arguments.hpp"
#include "memory_file_system.hpp"
#include "vantelo/core/engine_commands.hpp"
#include "vantelo/json/json.hpp"

namespace {

using boost::json::object;

const std::string kVault = "/vault";

constexpr std::array kArgumentNames = {"vaultPath",   "path",   "id",     "pageId",   "folderId",
                                       "itemId",      "name",   "title",  "content",  "options",
                                       "page",        "folder", "vault",  "registry", "linkIndex",
                                       "description", "pages",  "folders"};

object argumentsFrom(int shape, const boost::json::value& value) {
  return vantelo::fuzz::hostileArguments(static_cast<vantelo::fuzz::ArgumentShape>(shape), value,
                                         vantelo::fuzz::engineArguments(kVault, "/two"),
                                         kArgumentNames);
}

bool parses(std::string_view text) {
  try {
    vantelo::json::parse(text);
    return true;
  } catch (const vantelo::json::ParseError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  boost::json::value value;
  try {
    value =
        vantelo::json::parse(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
  } catch (const vantelo::json::ParseError&) {
    return 0;
  }

  auto files = std::make_shared<vantelo::fuzz::MemoryFileSystem>();
  files->createDirectories("/app");
  vantelo::core::EngineCommands engine({"/app", {"/app"}}, files);
  const vantelo::core::LogSink quiet = [](std::string_view) {};
  engine.run("vault.createVault", {{"vaultPath", kVault}, {"name", "Fuzz"}}, quiet);
  engine.run("page.createPage", argumentsFrom(1, object{}), quiet);

  const auto& names = engine.names();
  const auto& name = names[data[0] % names.size()];
  const auto args = argumentsFrom(data[1] % 4, value);
  try {
    engine.pathArguments(name, args);
    engine.run(name, args, quiet);
  } catch (const vantelo::core::CommandError&) {
  }
  engine.flush();

  for (const auto& [path, contents] : files->files()) {
    if (!parses(contents)) std::abort();
  }
  return 0;
}
