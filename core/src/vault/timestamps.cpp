/*
 * Formats the current system-clock time as UTC text with milliseconds, plus a variant of the same
 * text fit for a file name.
 */
#include "vault/timestamps.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vantelo::core {

std::string nowIsoTimestamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // The milliseconds come from the same clock reading as the seconds, so the fraction always
  // matches the printed second.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis));
  return text;
}

std::string nowFileNameTimestamp() {
  std::string text = nowIsoTimestamp();
  // For example, "T12:34:56.789Z" becomes "T12-34-56-789Z"; the date's dashes are unchanged.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == ':' || c == '.'; }, '-');
  return text;
}

}  // namespace vantelo::core
