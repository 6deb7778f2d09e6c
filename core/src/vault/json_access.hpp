#pragma once
// Small readers and writers over parsed JSON that keep the file's key order:
// removing a key never reorders the others (boost's plain erase would move the
// last key into the gap), and look-ups tolerate entries of the wrong type, which
// a hand-edited file may hold, by never matching them.

#include <boost/json.hpp>
#include <optional>
#include <string_view>

namespace vantelo::core {

/** The text under `key`, or nothing when it is absent or not a text. */
std::optional<std::string_view> textAt(const boost::json::object& record, std::string_view key);
std::optional<std::string_view> textAt(const boost::json::value& record, std::string_view key);

/** True for a record whose `id` is the text `id`. */
bool hasId(const boost::json::value& entry, std::string_view id);

/** Position of the first record in `list` with that id. */
std::optional<std::size_t> findById(const boost::json::array& list, std::string_view id);

/** Removes `key` and keeps the order of the remaining keys. */
void removeKey(boost::json::object& record, std::string_view key);

/**
 * A copy of cached data for a reply. The copy lives only until the reply is
 * sent, so it takes one arena for all of it: copying 100,000 page entries
 * that way takes less than half the time of one allocation per value.
 */
boost::json::array replyCopy(const boost::json::array& list);
boost::json::object replyCopy(const boost::json::object& record);

/** The list under `key`, created (as the last key) when absent; throws when `key` holds something
 * else. */
boost::json::array& listAt(boost::json::object& record, std::string_view key);

}  // namespace vantelo::core
