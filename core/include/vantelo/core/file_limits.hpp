#pragma once
// How large the files the engine reads may be.

#include <cstddef>

namespace vantelo::core {

// The largest files the engine reads; a larger one is refused with an error
// naming the limit instead of tying up a worker and gigabytes of memory (a
// parsed document takes many times its text). A page with a thousand blocks
// is well under 1 MiB, so 16 MiB leaves room for any hand-made page, the
// registry and other small files. A manifest grows with the vault (about
// 300 bytes per page entry plus the link index): 256 MiB holds several
// hundred thousand pages.
inline constexpr std::size_t kMaxJsonFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxManifestBytes = std::size_t{256} << 20;
// A manifest's change journal is written out into the manifest once it holds
// this much, so it stays small next to the manifest; the read limit leaves
// room for records appended while a write-out runs.
inline constexpr std::size_t kJournalWriteOutBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxJournalBytes = std::size_t{64} << 20;

}  // namespace vantelo::core
