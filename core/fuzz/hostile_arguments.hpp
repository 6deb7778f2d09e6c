#pragma once
// Argument records for the fuzz targets that call commands: a record every
// engine command can read, and the ways a fuzz input turns into arguments.

#include <boost/json.hpp>
#include <span>
#include <string>
#include <string_view>

namespace vantelo::fuzz {

inline constexpr std::string_view kFuzzPageId = "4f1c2d3e-0000-4000-8000-000000000001";

/** Arguments the engine's commands read, well formed, for the vault at `vaultPath`. */
boost::json::object engineArguments(const std::string& vaultPath,
                                    const std::string& otherVaultPath);

/** How the fuzz input's value becomes the arguments of one call. */
enum class ArgumentShape {
  WholeRecord,       // the value itself (an empty record when it is not one)
  MergedOverValid,   // the value's fields over the well-formed record
  EveryName,         // the value under every argument name
  EveryNameButVault  // the same, keeping the well-formed vault path
};

boost::json::object hostileArguments(ArgumentShape shape, const boost::json::value& value,
                                     const boost::json::object& wellFormed,
                                     std::span<const char* const> argumentNames);

}  // namespace vantelo::fuzz
