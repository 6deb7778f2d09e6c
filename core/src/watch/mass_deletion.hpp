#pragma once
// Pages vanishing by the dozen are more likely a sync tool, an unmounted
// drive or a mistake than a person deleting pages one by one. This decides
// when the engine must stop writing the manifest (which would make the loss
// permanent) and ask the user instead.

#include <chrono>
#include <cstddef>
#include <deque>

namespace vantelo::core::watch {

inline constexpr std::size_t kMassDeletionFiles = 20;
inline constexpr std::size_t kMassDeletionMinimumPages = 5;
inline constexpr std::size_t kMassDeletionPercent = 10;
inline constexpr std::chrono::seconds kMassDeletionWindow{30};

/** At least 20 files, or at least 10 % of the listed pages and at least 5. */
bool isMassDeletion(std::size_t vanished, std::size_t listedPages);

/** Page files that vanished from outside, counted over the last 30 seconds (inclusive). */
class VanishedWindow {
 public:
  using Clock = std::chrono::steady_clock;
  void add(Clock::time_point when, std::size_t count);
  std::size_t countAt(Clock::time_point now);
  void clear() { events_.clear(); }

 private:
  std::deque<std::pair<Clock::time_point, std::size_t>> events_;
};

}  // namespace vantelo::core::watch
