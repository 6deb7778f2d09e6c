#pragma once
// The named arguments of one bridge call. A missing or ill-typed argument is a
// malformed call: CommandError, naming the command and the argument.

#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantelo::core {

class CommandArgs {
 public:
  CommandArgs(std::string_view command, const boost::json::object& args)
      : command_(command), args_(args) {}

  /** An absolute folder path (the vault folder). */
  std::string_view vaultPath() const;
  std::string_view text(std::string_view key) const;
  /** A whole number (JSON number without a fraction) within the 64-bit range. */
  std::int64_t integer(std::string_view key) const;
  /** Absent or null: nothing. */
  std::optional<std::string_view> optionalText(std::string_view key) const;
  const boost::json::object& record(std::string_view key) const;
  /** A record that must carry the text fields `keys` (an entry's id, for instance). */
  const boost::json::object& recordWithTexts(std::string_view key,
                                             std::initializer_list<std::string_view> keys) const;
  /** A list of records that each carry the text fields `keys`. */
  const boost::json::array& recordsWithTexts(std::string_view key,
                                             std::initializer_list<std::string_view> keys) const;
  /** Absent or null: an empty record. */
  const boost::json::object& optionalRecord(std::string_view key) const;

  /** A field of an options record that was given (present and not null). */
  static std::optional<boost::json::value> given(const boost::json::object& options,
                                                 std::string_view key);

 private:
  [[noreturn]] void fail(std::string_view key, std::string_view expected) const;

  std::string_view command_;
  const boost::json::object& args_;
};

}  // namespace vantelo::core
