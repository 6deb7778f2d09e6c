// The serializer against node's own JSON.parse and JSON.stringify: every case
// is run through both, and the bytes must be identical.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "vantelo/json/json.hpp"

namespace {

// For "text", the payload is the JSON text in hex; for "bits", it is 16 hex digits of a double's
// bit pattern. The label only names the case in failure traces.
struct Case {
  std::string kind;  // "text" or "bits"
  std::string payload;
  std::string label;
};

// Two lowercase hex digits per byte, so any bytes, including newlines and NULs, travel as one
// space-free token in the line file.
std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return hex;
}

// Reads two digits at a time; a trailing odd digit is dropped.
std::string fromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

// The double's 64 bits as 16 lowercase hex digits, e.g. 1.0 gives 3ff0000000000000.
std::string bitsOf(double value) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return hex;
}

/** Runs node over every case; one answer line per case. */
std::vector<std::string> askNode(const std::vector<Case>& cases) {
  const auto input = std::filesystem::temp_directory_path() /
                     ("vantelo-json-cases-" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(input);
    for (const auto& c : cases) out << c.kind << ' ' << c.payload << '\n';
  }
  const std::string command =
      std::string(VANTELO_NODE) + " " + VANTELO_JSON_REFERENCE_SCRIPT + " " + input.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string output;
  char buffer[65536];
  std::size_t got;
  while (pipe != nullptr && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, got);
  }
  // pclose returns the command's exit status, and anything but 0 fails the test.
  EXPECT_EQ(pipe != nullptr ? ::pclose(pipe) : -1, 0);
  std::filesystem::remove(input);

  std::vector<std::string> answers;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) answers.push_back(line);
  return answers;
}

// Wraps inner in depth opens and depth closes, e.g. ("[", "]", 2, "1") gives "[[1]]".
std::string nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inner) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Valid and invalid texts alike; node's answer decides whether each must parse or throw.
std::vector<Case> textCases() {
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"non-ASCII text",
       R"({"title":"笔记 – ünïcødé 🎉","family":"👩‍👩‍👧","rtl":"שלום","cjk":"仓库"})"},
      {"control characters",
       R"(["\u0000\u0001\u0007\u001f","\b\f\n\r\t","\u007f\u0080\u2028\u2029","\"quoted\" \\ back \/ slash"])"},
      {"lone surrogates",
       R"(["\ud800","\udc00","a\uD83Dz","\ud83d\ude00","\udc00\ud800","x\udbff","\\ud800","\ud800\\"])"},
      {"raw bytes that are not UTF-8", "[\"\xff\xfe a \xed\xa0\x80 b \xc3\", \"\xf0\x9f\x98\"]"},
      {"byte-order mark", "\xEF\xBB\xBF{\"a\":1}"},
      {"numbers",
       "[-0, 0, 1e21, 1e-7, 1e20, 999999999999999999999, 123456789012345678901234, 0.000001, "
       "1.5e-6, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 0.1, 100, 1E2, "
       "-1.5, 1e-6, 0.0000001234, 123e-20, 1.0, -0.0, 4.35, 0.3, 1e300]"},
      {"big integers",
       "[9007199254740991, 9007199254740992, 9007199254740993, -9007199254740993, "
       "12345678901234567890, 18446744073709551615, 18446744073709551616, "
       "-9223372036854775808, 9223372036854775807, 100000000000000000000000]"},
      {"number out of double range", "[1e400, -1e400, 1e-400, -1e-400]"},
      {"empty containers", R"({"a":{},"b":[],"c":[{}],"d":[[]],"e":""})"},
      {"scalars", "[true,false,null]"},
      {"top-level scalars", "\"just text\""},
      {"integer-like keys",
       R"({"b":1,"2":2,"1":3,"01":4,"4294967295":5,"4294967294":6,"-1":7,"0":8})"},
      {"duplicate keys", R"({"a":1,"b":2,"a":3})"},
      {"whitespace", " \t\r\n{ \"a\" : [ 1 , 2 ] } \n"},
      {"deep arrays", nested("[", "]", 500, "1")},
      {"deep objects", nested("{\"k\":", "}", 300, "[]")},
      {"page file",
       R"({"version":"1.0.0","page":{"id":"5c1e9e0a-3b9f-4a53-9a39-0e7d1f1b8a10","title":"Plan",)"
       R"("createdAt":"2026-01-02T03:04:05.678Z","content":{"element":"div","id":"root",)"
       R"("props":{"className":"flex flex-col"},"children":[{"element":"text","id":"t1",)"
       R"("data":{"content":"see \u201cPage\u201d","formats":[{"type":"link","value":"page:abc#b1",)"
       R"("start":4,"end":8}]}},"plain text child"],"meta":{"sortIndex":1.5}}}})"},
      {"not JSON: empty", ""},
      {"not JSON: trailing comma", "[1,]"},
      {"not JSON: single quotes", "{'a':1}"},
      {"not JSON: NaN", "NaN"},
      {"not JSON: leading zero", "01"},
      {"not JSON: two values", "1 2"},
      {"not JSON: raw control character", "\"a\nb\""},
      {"not JSON: bad escape", R"("\x41")"},
      {"not JSON: short unicode escape", R"("\u12")"},
  };
  std::vector<Case> cases;
  for (const auto& [label, text] : texts) cases.push_back({"text", toHex(text), label});

  // Long mantissas are where a parser's rounding shows.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20; ++i) {
    std::string numbers = "[";
    for (int k = 0; k < 100; ++k) {
      std::string digits = std::to_string(random() % 9 + 1);
      for (std::uint64_t n = random() % 25; n > 0; --n) digits += std::to_string(random() % 10);
      const auto exponent = static_cast<long long>(random() % 640) - 330;
      numbers += (k > 0 ? "," : "") + digits + "e" + std::to_string(exponent);
    }
    cases.push_back({"text", toHex(numbers + "]"), "decimal texts"});
  }
  return cases;
}

// These start as doubles, not text, so only stringify is compared. NaN and the infinities, which
// JSON cannot spell, go to node the same way.
std::vector<Case> numberCases() {
  std::vector<double> values = {0.1 + 0.2,
                                1e21,
                                1e21 * (1 - 1e-16),
                                1e-7,
                                1e-6,
                                std::nextafter(1e-6, 0.0),
                                std::nextafter(1e21, 0.0),
                                -0.0,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                9007199254740993.0,
                                1.0 / 3.0,
                                2.0 / 3.0,
                                123456.789e3};
  // Random bit patterns cover every exponent; random decimals cover the
  // plain notation where most stored numbers (sort indexes) live.
  std::mt19937_64 random(20260101);
  for (int i = 0; i < 3000; ++i) values.push_back(std::bit_cast<double>(random()));
  std::uniform_real_distribution<double> everyday(-1e6, 1e6);
  for (int i = 0; i < 2000; ++i) values.push_back(everyday(random));
  // 641 exponents, two values each: 1282 values, the extreme ones underflowing to zero or
  // overflowing to infinity.
  for (int exponent = -330; exponent <= 310; ++exponent) {
    values.push_back(std::pow(10.0, exponent));
    values.push_back(1.5 * std::pow(10.0, exponent));
  }

  std::vector<Case> cases;
  for (const double value : values) cases.push_back({"bits", bitsOf(value), bitsOf(value)});
  return cases;
}

// Builds the value from the bits or by parsing, then stringifies it at indents 2, 0 and 4, each
// hex-encoded. That order must match the fields of node's answer line.
std::vector<std::string> ours(const Case& c) {
  const boost::json::value value =
      c.kind == "bits"
          ? boost::json::value(std::bit_cast<double>(std::stoull(c.payload, nullptr, 16)))
          : vantelo::json::parse(fromHex(c.payload));
  std::vector<std::string> outputs;
  for (const int indent : {2, 0, 4})
    outputs.push_back(toHex(vantelo::json::stringify(value, indent)));
  return outputs;
}

TEST(JsonNodeCompat, ParseAndStringifyMatchNodeByteForByte) {
  std::vector<Case> cases = textCases();
  const auto numbers = numberCases();
  cases.insert(cases.end(), numbers.begin(), numbers.end());
  const auto answers = askNode(cases);
  ASSERT_EQ(answers.size(), cases.size());

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.label);
    // "error" means node rejected the text, so our parse must throw ParseError too.
    if (answers[i] == "error") {
      EXPECT_THROW(ours(c), vantelo::json::ParseError);
      continue;
    }
    std::vector<std::string> expected;
    std::istringstream fields(answers[i]);
    // A non-error answer holds one hex field per indent variant, separated by whitespace.
    for (std::string field; fields >> field;) expected.push_back(field);
    std::vector<std::string> actual;
    ASSERT_NO_THROW(actual = ours(c));
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
      // Compared as decoded bytes, so a mismatch prints the actual output.
      EXPECT_EQ(fromHex(actual[k]), fromHex(expected[k])) << "indent variant " << k;
    }
  }
}

}  // namespace
