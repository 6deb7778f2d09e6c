#pragma once
// Serves the embedded assets under vantelo://app/ with their content type and
// the page's security policy in the response headers.

#include <webkit2/webkit2.h>

#include "assets/asset_table.hpp"

namespace vantelo::platform {

/** `assets` must outlive the context. */
void registerAssetScheme(WebKitWebContext* context, const assets::AssetTable& assets);

}  // namespace vantelo::platform
