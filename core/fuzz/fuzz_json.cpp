// Whatever the reader accepts, the writer turns into text that reads back as
// the same value and is written again byte for byte the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vantelo/json/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vantelo::json::parse;
  using vantelo::json::stringify;
  boost::json::value value;
  try {
    value = parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const vantelo::json::ParseError&) {
    return 0;
  }
  const std::string pretty = stringify(value);
  const std::string compact = stringify(value, 0);
  if (stringify(parse(pretty)) != pretty) std::abort();
  if (stringify(parse(compact), 0) != compact) std::abort();
  if (stringify(parse(compact)) != pretty) std::abort();
  return 0;
}
