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

#include "memory_file_system.hpp"
#include "vantelo/core/engine_commands.hpp"
#include "vantelo/json/json.hpp"

namespace {

using boost::json::object;

const std::string kVault = "/vault";
const std::string kPageId = "4f1c2d3e-0000-4000-8000-000000000001";

constexpr std::array kArgumentNames = {
    "vaultPath", "path",    "id",   "pageId", "folderId", "itemId",   "name",      "title",
    "content",   "options", "page", "folder", "vault",    "registry", "linkIndex", "description"};

// A record every command can read: the parts each one needs are all there.
object wellFormed() {
  const object content{{"element", "div"}, {"id", "root"}, {"children", boost::json::array{}}};
  return {{"vaultPath", kVault},
          {"id", kPageId},
          {"pageId", kPageId},
          {"folderId", kPageId},
          {"itemId", kPageId},
          {"name", "Name"},
          {"title", "Title"},
          {"content", content},
          {"options", {{"content", content}}},
          {"page", {{"id", kPageId}, {"title", "T"}, {"filename", kPageId + ".json"}}},
          {"folder", {{"id", kPageId}, {"name", "F"}}},
          {"vault", {{"id", "v2"}, {"name", "Two"}, {"path", "/two"}}},
          {"registry", {{"version", "1.0.0"}, {"vaults", boost::json::array{}}}},
          {"linkIndex", object{}}};
}

object argumentsFrom(int shape, const boost::json::value& value) {
  if (shape == 0) return value.is_object() ? value.get_object() : object{};
  object args = wellFormed();
  if (shape == 1) {
    if (value.is_object()) {
      for (const auto& [key, field] : value.get_object()) args[key] = field;
    }
    return args;
  }
  for (const auto* name : kArgumentNames) {
    if (shape == 2 || std::string_view(name) != "vaultPath") args[name] = value;
  }
  return args;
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
