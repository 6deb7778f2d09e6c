#pragma once
// The interface's files as the build embedded them: request path, Brotli
// compressed bytes and the decompressed size. The table itself is generated
// at build time from the built interface by the asset embedder.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vantelo::assets {

struct EmbeddedAsset {
  std::string_view path;
  std::span<const std::uint8_t> brotli;
  std::size_t size;
};

/** The generated table, sorted by path; empty when the interface was not built. */
std::span<const EmbeddedAsset> embeddedAssets();

}  // namespace vantelo::assets
