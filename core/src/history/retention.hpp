#pragma once
// Which versions of one page history keeps as they age: every version of the
// last 24 hours, then the newest of each hour for 7 days, of each day for 90
// days and of each week after that. The newest version is always kept.

#include <cstdint>
#include <vector>

namespace vantelo::core::history {

inline constexpr std::int64_t kHourMs = 3'600'000;
inline constexpr std::int64_t kDayMs = 24 * kHourMs;
inline constexpr std::int64_t kWeekMs = 7 * kDayMs;
/** How long a page deleted for ever stays restorable. */
inline constexpr std::int64_t kDeletedKeepMs = 30 * kDayMs;

/**
 * For versions saved at `savedAt` (milliseconds, any order), whether each is
 * kept at `now`; the result is parallel to `savedAt`.
 */
std::vector<bool> keptVersions(const std::vector<std::int64_t>& savedAt, std::int64_t now);

}  // namespace vantelo::core::history
