#pragma once
// The framing of a change journal: records appended one after another, each
// a fixed mark, its length and a CRC-32 of its bytes, then the bytes. A
// process killed (or a machine cut off) during an append leaves at most one
// torn record at the end, which reading cuts off; whole records after a bad
// one mean the file was damaged some other way, which reading reports
// instead of guessing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantelo::core::journal {

/** `payload` framed as one record, ready to append. */
std::string framedRecord(std::string_view payload);

enum class Damage {
  none,
  /** A torn or unfinished record at the end, with nothing whole after it. */
  tail,
  /** A bad record followed by whole ones: the file was damaged in the middle. */
  middle,
};

struct ReadRecords {
  /** The payloads of the whole records before any damage, in order (views into the text). */
  std::vector<std::string_view> payloads;
  /** The bytes those records take from the start of the text. */
  std::size_t wholeBytes = 0;
  Damage damage = Damage::none;
};

ReadRecords readRecords(std::string_view text);

}  // namespace vantelo::core::journal
