#pragma once

#include <string>

namespace vantelo::json {

/**
 * Appends ECMAScript's Number::toString of `value`: the shortest digits that
 * read back as the same double, plain up to 21 integer digits and down to
 * 1e-6, exponent form ("1e+21", "1e-7") beyond. -0 gives "0"; NaN and the
 * infinities give "null", as JSON.stringify writes them.
 */
void appendNumber(std::string& out, double value);

}  // namespace vantelo::json
