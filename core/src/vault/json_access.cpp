/*
 * Type-tolerant lookups, order-keeping edits and arena copies over boost::json values; a lookup on
 * a missing key or a value of the wrong type finds nothing instead of throwing.
 */
#include "vault/json_access.hpp"

#include <boost/json/monotonic_resource.hpp>
#include <stdexcept>
#include <string>

namespace vantelo::core {

std::optional<std::string_view> textAt(const boost::json::object& record, std::string_view key) {
  const auto* value = record.if_contains(key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return std::string_view(value->get_string());
}

std::optional<std::string_view> textAt(const boost::json::value& record, std::string_view key) {
  if (!record.is_object()) return std::nullopt;
  return textAt(record.get_object(), key);
}

bool hasId(const boost::json::value& entry, std::string_view id) {
  // An absent id gives an empty optional, which never equals any text.
  return textAt(entry, "id") == id;
}

std::optional<std::size_t> findById(const boost::json::array& list, std::string_view id) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (hasId(list[i], id)) return i;
  }
  return std::nullopt;
}

void removeKey(boost::json::object& record, std::string_view key) {
  // stable_erase shifts the later keys down, where erase would move the last key into the gap.
  if (const auto found = record.find(key); found != record.end()) record.stable_erase(found);
}

boost::json::array replyCopy(const boost::json::array& list) {
  // One monotonic arena, shared by the whole copy, is released when the copy is destroyed.
  return boost::json::array(list,
                            boost::json::make_shared_resource<boost::json::monotonic_resource>());
}

boost::json::object replyCopy(const boost::json::object& record) {
  return boost::json::object(record,
                             boost::json::make_shared_resource<boost::json::monotonic_resource>());
}

boost::json::array& listAt(boost::json::object& record, std::string_view key) {
  // operator[] adds a missing key as null at the end; that null becomes the empty list.
  auto& slot = record[key];
  if (slot.is_null()) slot = boost::json::array();
  if (!slot.is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  return slot.get_array();
}

}  // namespace vantelo::core
