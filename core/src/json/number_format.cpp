/*
 * Formats a double as JavaScript's Number toString does. std::to_chars gives the shortest
 * round-trip digits in scientific form, which are split into a digit string and a decimal
 * exponent. The digits are then laid out in one of four shapes, chosen by where the decimal point
 * falls.
 */
#include "json/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vantelo::json {

void appendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // This test also catches -0, so it prints "0" and never "-0".
  if (value == 0) {
    out += '0';
    return;
  }

  // Shortest round-trip digits in the form "[-]d[.ddd]e±x".
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const std::size_t exponentAt = text.find('e');
  std::string digits(text.substr(0, exponentAt));
  // For example, "1.2345e+02" becomes the digits "12345" with exponent 2, so k is 5 and n is 3,
  // and the second branch writes "123.45".
  if (digits.size() > 1) digits.erase(1, 1);  // the decimal point
  int exponent = 0;
  const char* exponentText = text.data() + exponentAt + 1;
  if (*exponentText == '+') ++exponentText;
  std::from_chars(exponentText, text.data() + text.size(), exponent);

  // ECMAScript's names: k digits, decimal point after n of them.
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += n - 1 < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(n - 1));
  }
}

}  // namespace vantelo::json
