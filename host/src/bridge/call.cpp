/*
 * Carries one bridge call's log and reply, and reads its typed arguments. Each reader looks the
 * key up in the argument object. When the value is missing or has the wrong JSON type, it throws a
 * CommandError naming the key, the command and the expected type, so handlers can read arguments
 * without checking them.
 */
#include "call.hpp"

#include <iostream>
#include <utility>

namespace vantelo::bridge {

namespace {

// Shared by every CallLog, so lines from calls running on different threads never interleave on
// stderr.
std::mutex stderrMutex;

[[noreturn]] void badArgument(const Call& call, std::string_view key, std::string_view expected) {
  throw CommandError("Invalid argument '" + std::string(key) + "' for " + call.name +
                     ": expected " + std::string(expected));
}

const boost::json::value* find(const Call& call, std::string_view key) {
  const auto it = call.args.find(key);
  return it == call.args.end() ? nullptr : &it->value();
}

}  // namespace

void CallLog::line(std::string_view text) {
  {
    std::lock_guard lock(stderrMutex);
    std::cerr << text << '\n';
  }
  // The stderr lock is released before this one is taken, so the two locks are never held
  // together.
  std::lock_guard lock(mutex_);
  lines_.emplace_back(text);
}

std::vector<std::string> CallLog::take() {
  std::lock_guard lock(mutex_);
  // exchange, not move: a moved-from vector need not be empty, and lines may be taken twice.
  return std::exchange(lines_, {});
}

Reply Reply::success(boost::json::value result, std::vector<std::string> logs) {
  return Reply{true, std::move(result), {}, std::move(logs), nullptr};
}

Reply Reply::failure(std::string text, std::vector<std::string> logs) {
  return Reply{false, nullptr, std::move(text), std::move(logs), nullptr};
}

std::string textArg(const Call& call, std::string_view key) {
  const auto* value = find(call, key);
  if (value == nullptr || !value->is_string()) badArgument(call, key, "text");
  return std::string(value->get_string());
}

// An empty string is a valid value and is returned as given, not replaced by the fallback.
std::string optionalTextArg(const Call& call, std::string_view key, std::string fallback) {
  const auto* value = find(call, key);
  if (value == nullptr || value->is_null()) return fallback;
  if (!value->is_string()) badArgument(call, key, "text");
  return std::string(value->get_string());
}

bool boolArg(const Call& call, std::string_view key, bool fallback) {
  const auto* value = find(call, key);
  if (value == nullptr || value->is_null()) return fallback;
  if (!value->is_bool()) badArgument(call, key, "a boolean");
  return value->get_bool();
}

// Any JSON number is accepted, integer or floating, and converted to double.
double numberArg(const Call& call, std::string_view key) {
  const auto* value = find(call, key);
  if (value == nullptr || !value->is_number()) badArgument(call, key, "a number");
  return value->to_number<double>();
}

std::vector<std::string> textListArg(const Call& call, std::string_view key) {
  const auto* value = find(call, key);
  if (value == nullptr || !value->is_array()) badArgument(call, key, "a list of texts");
  std::vector<std::string> texts;
  for (const auto& item : value->get_array()) {
    // One non-text item rejects the whole list; nothing partial is returned.
    if (!item.is_string()) badArgument(call, key, "a list of texts");
    texts.emplace_back(item.get_string());
  }
  return texts;
}

}  // namespace vantelo::bridge
