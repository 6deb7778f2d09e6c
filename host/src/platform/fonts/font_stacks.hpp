#pragma once
// The interface's font stacks (its public/font-stacks.json) narrowed to the
// families the web view can draw on this machine, as the CSS custom
// properties `--vantelo-font-<stack>` its style sheet reads. WebKitGTK asks
// fontconfig again about every missing family of a stack for every size and
// weight it draws, which cost the first screens about 150 ms; a family it
// would pass over anyway is left out, so the drawn font stays the same.

#include <functional>
#include <string>
#include <string_view>

namespace vantelo::platform {

using FamilyCheck = std::function<bool(std::string_view family)>;

/**
 * Whether the web view draws with `family` when a stack names it: as
 * WebKitGTK decides, fontconfig's best match must carry that family name or
 * one the family is strongly aliased to (a metric-compatible font).
 */
bool webViewDrawsFamily(std::string_view family);

/**
 * `:root{--vantelo-font-<stack>:…;}` for each stack of `stacksJson` (an
 * object of family-name arrays), keeping the CSS generic families and the
 * families `draws` accepts. Empty when the text is not such an object, so
 * the interface's own full stacks apply.
 */
std::string narrowedFontStacks(std::string_view stacksJson, const FamilyCheck& draws);

}  // namespace vantelo::platform
