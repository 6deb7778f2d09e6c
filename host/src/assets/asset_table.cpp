/*
 * Serves the interface's embedded files. A binary search over the path-sorted table finds the
 * asset, and a missing or unknown path falls back to index.html. The Brotli body is decompressed
 * anew on every request, and the content type comes from the file name's extension, matched
 * without regard to case.
 */
#include "asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace vantelo::assets {

namespace {

constexpr std::string_view kIndex = "/index.html";

// Decodes into a buffer sized to the recorded length; a decoder failure or a decoded length that
// differs from it throws, so a truncated body is never served.
std::string decompress(const EmbeddedAsset& asset) {
  std::string body(asset.size, '\0');
  std::size_t decodedSize = body.size();
  const auto result =
      BrotliDecoderDecompress(asset.brotli.size(), asset.brotli.data(), &decodedSize,
                              reinterpret_cast<std::uint8_t*>(body.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != asset.size) {
    throw std::runtime_error("Embedded asset " + std::string(asset.path) + " is damaged");
  }
  return body;
}

}  // namespace

std::string_view contentTypeFor(std::string_view path) {
  struct Type {
    std::string_view extension;
    std::string_view contentType;
  };
  static constexpr std::array<Type, 18> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".map", "application/json; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
  }};
  // Only the last path segment counts, so a dot in a folder name is ignored: for "/v1.2/app" the
  // name is "app", which has no dot, giving application/octet-stream.
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const auto extension = name.substr(dot);
    for (const auto& type : kTypes) {
      // The four-iterator equal needs equal lengths, so ".js" never matches ".json". Only the
      // request's letters are lowered, so "App.JS" gives ".JS", which compares as ".js" and yields
      // text/javascript.
      if (std::equal(extension.begin(), extension.end(), type.extension.begin(),
                     type.extension.end(), [](char a, char b) {
                       return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
                     })) {
        return type.contentType;
      }
    }
  }
  return "application/octet-stream";
}

AssetTable::AssetTable(std::span<const EmbeddedAsset> assets) : assets_(assets) {}

const EmbeddedAsset* AssetTable::find(std::string_view path) const {
  // lower_bound relies on the table being sorted by path; the equality check then turns the
  // nearest position into an exact hit or nullptr.
  const auto it = std::lower_bound(
      assets_.begin(), assets_.end(), path,
      [](const EmbeddedAsset& asset, std::string_view wanted) { return asset.path < wanted; });
  return it != assets_.end() && it->path == path ? &*it : nullptr;
}

std::optional<ServedAsset> AssetTable::serve(std::string_view requestPath) const {
  if (requestPath.empty() || requestPath == "/") requestPath = kIndex;
  const EmbeddedAsset* asset = find(requestPath);
  if (asset == nullptr) asset = find(kIndex);
  if (asset == nullptr) return std::nullopt;
  return ServedAsset{std::string(asset->path), decompress(*asset),
                     std::string(contentTypeFor(asset->path))};
}

}  // namespace vantelo::assets
