#pragma once
// Who the application is: the name on the window, the version, and the
// identifier that names the per-user application-data directory.

#include <string_view>

namespace vantelo::app {

inline constexpr std::string_view kProductName = "Vantelo";
// From the project version in CMakeLists.txt.
inline constexpr std::string_view kVersion = VANTELO_VERSION;
inline constexpr std::string_view kIdentifier = "com.brask.vantelo";

}  // namespace vantelo::app
