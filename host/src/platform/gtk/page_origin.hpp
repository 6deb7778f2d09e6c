#pragma once
// The page's own origin and the policy it is served with. Only pages of this
// origin may call the bridge or be navigated to.

#include <string_view>

namespace vantelo::platform {

inline constexpr std::string_view kScheme = "vantelo";
inline constexpr std::string_view kPageHost = "app";
inline constexpr std::string_view kPageOrigin = "vantelo://app";

/**
 * Scripts only from the page's origin (plus WebAssembly compilation for the
 * expression sandbox): no inline scripts, event-handler attributes, eval or
 * javascript: URLs. No frames, objects or plugins, no remote connections.
 * Inline styles stay allowed: the interface sets style attributes.
 */
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'; "
    "worker-src 'self' blob:; manifest-src 'self'; frame-src 'none'; child-src 'none'; "
    "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

/** Whether `uri` is a page of our own origin. */
inline bool isOwnPage(std::string_view uri) {
  constexpr std::string_view prefix = "vantelo://app/";
  return uri.starts_with(prefix) || uri == kPageOrigin;
}

}  // namespace vantelo::platform
