/*
 * Reads typed arguments from one call's JSON record. Any missing or wrongly typed argument throws
 * CommandError naming the command, the argument and the expected shape. Only a view of the command
 * name and a reference to the arguments are kept, and every returned view or reference points into
 * that record, which must outlive its use. The optional readers treat an absent key and a JSON
 * null alike.
 */
#include "vault/command_args.hpp"

#include <cstdint>
#include <filesystem>

#include "vantelo/core/engine_commands.hpp"

namespace vantelo::core {

void CommandArgs::fail(std::string_view key, std::string_view expected) const {
  // For example, a missing pageId in page.loadPage throws `page.loadPage: argument "pageId" must
  // be a text`.
  throw CommandError(std::string(command_) + ": argument \"" + std::string(key) + "\" must be " +
                     std::string(expected));
}

std::string_view CommandArgs::vaultPath() const {
  const auto path = text("vaultPath");
  // Absoluteness follows the host platform's path rules.
  if (path.empty() || !std::filesystem::path(path).is_absolute()) {
    fail("vaultPath", "an absolute path");
  }
  return path;
}

std::string_view CommandArgs::text(std::string_view key) const {
  const auto* value = args_.if_contains(key);
  // fail never returns, so get_string runs only on a string.
  if (value == nullptr || !value->is_string()) fail(key, "a text");
  return value->get_string();
}

std::int64_t CommandArgs::integer(std::string_view key) const {
  const auto* value = args_.if_contains(key);
  if (value != nullptr) {
    if (value->is_int64()) return value->get_int64();
    // Unsigned values above INT64_MAX fall through to the error.
    if (value->is_uint64() && value->get_uint64() <= INT64_MAX) {
      return static_cast<std::int64_t>(value->get_uint64());
    }
    // JSON from the interface may carry whole numbers as doubles.
    if (value->is_double()) {
      const double number = value->get_double();
      // The bounds sit inside the 64-bit range, so the cast cannot overflow. The round trip
      // rejects fractions: 3.0 gives 3, while 3.5 fails.
      if (number > -9.2e18 && number < 9.2e18 &&
          number == static_cast<double>(static_cast<std::int64_t>(number))) {
        return static_cast<std::int64_t>(number);
      }
    }
  }
  // Reached for an absent argument, a non-number, or a number out of range or with a fraction.
  fail(key, "a whole number");
}

std::optional<std::string_view> CommandArgs::optionalText(std::string_view key) const {
  const auto* value = args_.if_contains(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  // An empty string is returned as a value, distinct from nullopt.
  if (!value->is_string()) fail(key, "a text when given");
  return std::string_view(value->get_string());
}

const boost::json::object& CommandArgs::record(std::string_view key) const {
  const auto* value = args_.if_contains(key);
  if (value == nullptr || !value->is_object()) fail(key, "a record");
  return value->get_object();
}

const boost::json::object& CommandArgs::recordWithTexts(
    std::string_view key, std::initializer_list<std::string_view> keys) const {
  const auto& value = record(key);
  // Fields are checked in the given order, and the error names the first one missing or not text.
  for (const auto field : keys) {
    const auto* member = value.if_contains(field);
    if (member == nullptr || !member->is_string()) {
      fail(key, "a record with a text \"" + std::string(field) + "\"");
    }
  }
  return value;
}

const boost::json::array& CommandArgs::recordsWithTexts(
    std::string_view key, std::initializer_list<std::string_view> keys) const {
  const auto* value = args_.if_contains(key);
  if (value == nullptr || !value->is_array()) fail(key, "a list of records");
  for (const auto& entry : value->get_array()) {
    const auto* record = entry.if_object();
    for (const auto field : keys) {
      // A non-record entry fails on the first key with the same message as a record lacking it.
      // With no keys given, any array passes.
      const auto* member = record == nullptr ? nullptr : record->if_contains(field);
      if (member == nullptr || !member->is_string()) {
        fail(key, "a list of records with a text \"" + std::string(field) + "\"");
      }
    }
  }
  return value->get_array();
}

const boost::json::object& CommandArgs::optionalRecord(std::string_view key) const {
  // A static empty record lets absent options be read like given ones, by reference.
  static const boost::json::object kEmpty;
  const auto* value = args_.if_contains(key);
  if (value == nullptr || value->is_null()) return kEmpty;
  if (!value->is_object()) fail(key, "a record when given");
  return value->get_object();
}

std::optional<boost::json::value> CommandArgs::given(const boost::json::object& options,
                                                     std::string_view key) {
  const auto* value = options.if_contains(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  // The value is copied out, so the result does not depend on `options` staying alive.
  return *value;
}

}  // namespace vantelo::core
