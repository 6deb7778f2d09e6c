/*
 * Builds the argument records that the command-calling fuzz targets pass to the engine.
 * engineArguments gives one well-formed record, and hostileArguments turns a fuzz value into
 * arguments in one of four shapes. Every shape except WholeRecord starts from that record.
 */
#include "hostile_arguments.hpp"

namespace vantelo::fuzz {

using boost::json::object;

// One id fills id, pageId, folderId and itemId, and the page entry's filename is that id plus
// .json, so every id-taking argument names the same page.
object engineArguments(const std::string& vaultPath, const std::string& otherVaultPath) {
  const std::string pageId(kFuzzPageId);
  const object content{{"element", "div"}, {"id", "root"}, {"children", boost::json::array{}}};
  return {{"vaultPath", vaultPath},
          {"id", pageId},
          {"pageId", pageId},
          {"folderId", pageId},
          {"itemId", pageId},
          {"name", "Name"},
          {"title", "Title"},
          {"content", content},
          {"options", {{"content", content}}},
          {"page", {{"id", pageId}, {"title", "T"}, {"filename", pageId + ".json"}}},
          {"folder", {{"id", pageId}, {"name", "F"}}},
          {"pages", boost::json::array{{{"id", pageId}, {"title", "T"}}}},
          {"folders", boost::json::array{}},
          {"vault", {{"id", "v2"}, {"name", "Two"}, {"path", otherVaultPath}}},
          {"registry", {{"version", "1.0.0"}, {"vaults", boost::json::array{}}}},
          {"linkIndex", object{}}};
}

object hostileArguments(ArgumentShape shape, const boost::json::value& value,
                        const object& wellFormed, std::span<const char* const> argumentNames) {
  // A value that is not an object, such as 5 or a string, gives an empty record rather than an
  // error.
  if (shape == ArgumentShape::WholeRecord) return value.is_object() ? value.get_object() : object{};
  object args = wellFormed;
  if (shape == ArgumentShape::MergedOverValid) {
    if (value.is_object()) {
      for (const auto& [key, field] : value.get_object()) args[key] = field;
    }
    return args;
  }
  // This handles the last two shapes. EveryName overwrites every listed name, including vaultPath.
  // EveryNameButVault skips vaultPath, so the call still points at the real vault. Names missing
  // from wellFormed are added.
  for (const auto* name : argumentNames) {
    if (shape == ArgumentShape::EveryName || std::string_view(name) != "vaultPath") {
      args[name] = value;
    }
  }
  return args;
}

}  // namespace vantelo::fuzz
