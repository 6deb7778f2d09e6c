#pragma once
// How one version's text is stored: zstd, either whole (a snapshot) or as a
// delta that names the previous version's text as its raw dictionary, so a
// small edit of a large page costs a few hundred bytes.

#include <string>
#include <string_view>

namespace vantelo::core::history {

/** Throws std::runtime_error when zstd fails. */
std::string compressText(std::string_view text, std::string_view base = {});
/**
 * The text of a frame made by compressText with the same `base`. Throws
 * std::runtime_error on a damaged frame or one whose size is not `rawSize`.
 */
std::string decompressText(std::string_view frame, std::size_t rawSize, std::string_view base = {});

}  // namespace vantelo::core::history
