#pragma once
// Who the application is: the name on the window, the version, and the
// identifier that names the per-user application-data directory.

#include <string_view>

namespace vantelo::app {

inline constexpr std::string_view kProductName = "Vantelo";
inline constexpr std::string_view kVersion = "0.1.1";
inline constexpr std::string_view kIdentifier = "com.brask.vantelo";

}  // namespace vantelo::app
