/*
 * Checks the text helpers with fixed inputs: `decodeUtf8` against a table of valid and malformed
 * byte strings, and `splitLines` on mixed line endings.
 */
#include "bridge/utf8_text.hpp"

#include <gtest/gtest.h>

namespace vantelo::bridge {
namespace {

TEST(DecodeUtf8, ValidTextPassesAndMalformedBytesBecomeReplacementCharacters) {
  // The three-byte UTF-8 form of the replacement character U+FFFD.
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain ASCII", "hello", "hello"},
      {"multi-byte characters", "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80",
       "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
      {"leading byte-order mark dropped", "\xEF\xBB\xBFtext", "text"},
      {"only the first byte-order mark dropped", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
      {"lone continuation byte", "a\x80z", "a" + fffd + "z"},
      {"truncated sequence at the end", "a\xE4\xB8", "a" + fffd},
      {"truncated sequence before ASCII", "\xE4\xB8z", fffd + "z"},
      {"overlong encoding", "\xC0\xAF", fffd + fffd},
      {"UTF-16 surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"invalid lead byte", "\xFFok", fffd + "ok"},
      {"NUL survives", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  // The case name is streamed into the failure message so the failing row can be identified.
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.text) << c.name;
}

TEST(SplitLines, BothLineEndingsEndALineAndNoEmptyLastLineIsInvented) {
  // "\r\n" counts as one ending, not as an ending plus an empty line.
  EXPECT_EQ(splitLines("a\nb\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // An empty line between endings is kept, but the final "\n" opens no extra empty line.
  EXPECT_EQ(splitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(splitLines("").empty());
}

}  // namespace
}  // namespace vantelo::bridge
