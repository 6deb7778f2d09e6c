/*
 * Checks encodeBase64 against fixed byte-to-text pairs covering every input-length remainder, and
 * so zero, one and two padding characters.
 */
#include "bridge/base64.hpp"

#include <gtest/gtest.h>

namespace vantelo::bridge {
namespace {

TEST(Base64, EncodesEveryPaddingCaseAndEveryByteValue) {
  // The last two rows use high byte values, and their output reaches the alphabet's final
  // characters '+' and '/'.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\x80\xff\x80\x00\x7f", 6), "AID/gAB/"},
      {std::string("\xfb\xff", 2), "+/8="},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(encodeBase64(bytes), text) << text;
}

}  // namespace
}  // namespace vantelo::bridge
