/*
 * Judges whether the pages that vanished add up to a mass deletion, and keeps a running tally of
 * vanishings within the last 30 seconds to judge by.
 */
#include "watch/mass_deletion.hpp"

namespace vantelo::core::watch {

bool isMassDeletion(std::size_t vanished, std::size_t listedPages) {
  if (vanished >= kMassDeletionFiles) return true;
  // For example, 6 of 50 gives 600 >= 500, which is true, while 4 of 20 is 20 % but still below
  // the minimum of 5.
  return vanished >= kMassDeletionMinimumPages &&
         vanished * 100 >= listedPages * kMassDeletionPercent;
}

void VanishedWindow::add(Clock::time_point when, std::size_t count) {
  if (count > 0) events_.emplace_back(when, count);
}

std::size_t VanishedWindow::countAt(Clock::time_point now) {
  while (!events_.empty() && now - events_.front().first > kMassDeletionWindow) events_.pop_front();
  std::size_t total = 0;
  for (const auto& [when, count] : events_) total += count;
  return total;
}

}  // namespace vantelo::core::watch
