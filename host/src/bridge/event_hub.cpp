/*
 * Tracks listened event names under one mutex and forwards emitted events through one delivery
 * hook; listener ids count up from 1.
 */
#include "event_hub.hpp"

#include <algorithm>

namespace vantelo::bridge {

void EventHub::setDeliver(Deliver deliver) {
  std::lock_guard lock(mutex_);
  deliver_ = std::move(deliver);
}

std::uint64_t EventHub::listen(std::string event) {
  std::lock_guard lock(mutex_);
  const auto id = nextId_++;
  listeners_.emplace(id, std::move(event));
  return id;
}

void EventHub::unlisten(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

bool EventHub::emit(const std::string& event, const boost::json::value& payload) {
  Deliver deliver;
  {
    std::lock_guard lock(mutex_);
    const bool listened = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const auto& entry) { return entry.second == event; });
    if (!listened || !deliver_) return false;
    deliver = deliver_;
  }
  // Called outside the lock on a copy, so a hook that re-enters the hub cannot deadlock, and
  // setDeliver may replace the hook meanwhile.
  deliver(event, payload);
  return true;
}

}  // namespace vantelo::bridge
