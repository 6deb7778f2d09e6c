#pragma once
// Events between the host and the page. The page registers interest with
// `event.listen`; an emitted event reaches the page only when someone listens
// for its name, through the delivery hook the window installs. Without a
// window (the headless bridge) events are accepted and go nowhere.

#include <boost/json.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace vantelo::bridge {

class EventHub {
 public:
  using Deliver = std::function<void(const std::string& event, const boost::json::value& payload)>;

  void setDeliver(Deliver deliver);
  std::uint64_t listen(std::string event);
  /** Forgets a listener; unknown ids are ignored. */
  void unlisten(std::uint64_t id);
  /** Delivers when a listener exists; returns whether it did. */
  bool emit(const std::string& event, const boost::json::value& payload);

 private:
  std::mutex mutex_;
  Deliver deliver_;
  std::map<std::uint64_t, std::string> listeners_;
  std::uint64_t nextId_ = 1;
};

}  // namespace vantelo::bridge
