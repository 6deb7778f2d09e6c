#include "history/retention.hpp"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

namespace vantelo::core::history {

namespace {

/** The width of the bucket a version of this age shares with others; 0 keeps it alone. */
std::int64_t bucketWidth(std::int64_t age) {
  if (age < kDayMs) return 0;
  if (age < 7 * kDayMs) return kHourMs;
  if (age < 90 * kDayMs) return kDayMs;
  return kWeekMs;
}

}  // namespace

std::vector<bool> keptVersions(const std::vector<std::int64_t>& savedAt, std::int64_t now) {
  std::vector<std::size_t> newestFirst(savedAt.size());
  std::iota(newestFirst.begin(), newestFirst.end(), std::size_t{0});
  std::stable_sort(newestFirst.begin(), newestFirst.end(),
                   [&](std::size_t a, std::size_t b) { return savedAt[a] > savedAt[b]; });
  std::vector<bool> kept(savedAt.size(), false);
  // (width, bucket) pairs already holding a newer version.
  std::set<std::pair<std::int64_t, std::int64_t>> taken;
  for (std::size_t rank = 0; rank < newestFirst.size(); ++rank) {
    const auto index = newestFirst[rank];
    const auto width = bucketWidth(now - savedAt[index]);
    if (width == 0) {
      kept[index] = true;
      continue;
    }
    // Buckets are aligned to the epoch, so a version's bucket never changes
    // while it stays in one tier.
    const auto bucket = savedAt[index] >= 0 ? savedAt[index] / width : -1;
    kept[index] = taken.emplace(width, bucket).second || rank == 0;
  }
  return kept;
}

}  // namespace vantelo::core::history
