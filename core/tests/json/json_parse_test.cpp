// What the reader promises beyond matching node: clear errors, a depth
// limit, key order, and the in-memory form of lone surrogates.

#include <gtest/gtest.h>

#include <string>

#include "vantelo/json/json.hpp"

namespace {

using vantelo::json::parse;
using vantelo::json::ParseError;
using vantelo::json::stringify;

// Builds `depth` levels of empty nested arrays. For example, depth 2 gives "[[]]", so the nesting
// depth equals the argument exactly.
std::string nestedArrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonParse, ErrorNamesLineColumnAndCause) {
  try {
    parse("{\n  \"a\": 1,\n  \"b\": ]\n}");
    FAIL() << "parse accepted a broken document";
  } catch (const ParseError& error) {
    EXPECT_STREQ(error.what(), "Invalid JSON at line 3, column 8: syntax error");
  }
  // A document cut off before its closing brace must also throw ParseError.
  EXPECT_THROW(parse("{\"a\":1"), ParseError);
}

TEST(JsonParse, NestingIsLimitedWithAClearError) {
  EXPECT_NO_THROW(parse(nestedArrays(vantelo::json::kMaxDepth)));
  // Exactly kMaxDepth levels parse, and one level more throws.
  EXPECT_THROW(parse(nestedArrays(vantelo::json::kMaxDepth + 1)), ParseError);
}

TEST(JsonParse, KeysKeepTheirOrderThroughParseAndStringify) {
  const std::string text =
      "{\n  \"zeta\": 1,\n  \"alpha\": {\n    \"m\": [],\n    \"b\": {}\n  }\n}";
  // The round trip only matches if keys are not sorted, since "zeta" comes before "alpha", and if
  // empty arrays and objects stay on one line.
  EXPECT_EQ(stringify(parse(text)), text);
}

TEST(JsonParse, LoneSurrogatesAreHeldAsGeneralisedUtf8) {
  const auto value = parse(R"(["\ud800", "\uDFFF", "\ud83d\ude00"])");
  EXPECT_EQ(value.at(0).as_string(), "\xED\xA0\x80");
  EXPECT_EQ(value.at(1).as_string(), "\xED\xBF\xBF");
  EXPECT_EQ(value.at(2).as_string(), "\xF0\x9F\x98\x80");
  // With an indent of 0 there are no spaces. The lone surrogates come back as lower-case escapes,
  // while the valid pair comes back as the character itself.
  EXPECT_EQ(stringify(value, 0), R"(["\ud800","\udfff","😀"])");
}

TEST(JsonStringify, InvalidUtf8BuiltInMemoryIsWrittenAsReplacementCharacters) {
  EXPECT_EQ(stringify(boost::json::value("a\xFF"
                                         "b"),
                      0),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

TEST(JsonStringify, IntegersBeyondDoublePrecisionStayExactWhenBuiltInMemory) {
  EXPECT_EQ(stringify(boost::json::value(std::uint64_t{18446744073709551615u})),
            "18446744073709551615");
  // Written as a subtraction because 9223372036854775808 does not fit in std::int64_t before it is
  // negated.
  EXPECT_EQ(stringify(boost::json::value(std::int64_t{-9223372036854775807 - 1})),
            "-9223372036854775808");
}

}  // namespace
