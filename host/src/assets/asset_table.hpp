#pragma once
// Answers page requests from the embedded assets: decompresses on request and
// names the content type. Paths that are not in the table are answered with
// index.html, so the interface's own routes survive a reload.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "embedded_assets.hpp"

namespace vantelo::assets {

struct ServedAsset {
  std::string path;
  std::string body;
  std::string contentType;
};

/** Content type for a file name, by extension; text types carry charset=utf-8. */
std::string_view contentTypeFor(std::string_view path);

class AssetTable {
 public:
  explicit AssetTable(std::span<const EmbeddedAsset> assets);

  /** The asset for a request path, or index.html; nothing when even that is missing. */
  std::optional<ServedAsset> serve(std::string_view requestPath) const;
  std::size_t size() const { return assets_.size(); }

 private:
  const EmbeddedAsset* find(std::string_view path) const;

  std::span<const EmbeddedAsset> assets_;
};

}  // namespace vantelo::assets
