// The journal's framing: whole records read back in order; a record a crash
// cut short at its end is a torn tail (cut, never acknowledged); damage with
// whole records after it is damage in the middle, which must not be cut.

#include "vault/journal_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantelo::testing {
namespace {

using core::journal::Damage;
using core::journal::framedRecord;
using core::journal::readRecords;

// Three framed records with distinct payloads. The cases below build streams by joining them and
// cutting them short; the case names take the first four bytes of a frame as its mark and byte 5
// as part of its length.
const std::string kFirst = framedRecord(R"({"changes":[1]})");
const std::string kSecond = framedRecord(R"({"changes":[2]})");
const std::string kThird = framedRecord(R"({"changes":[3]})");

// XOR with 0x20 changes one bit of the byte at `at` and keeps the text's size, so a frame still
// looks complete but no longer checks. For example, 'a' (0x61) becomes 'A' (0x41). `at` must lie
// inside the text.
std::string flipped(std::string text, std::size_t at) {
  text[at] = static_cast<char>(text[at] ^ 0x20);
  return text;
}

// Copies each payload into its own std::string, so two readings can be compared with EXPECT_EQ
// after readRecords' result is gone.
std::vector<std::string> payloadsOf(const std::string& text) {
  std::vector<std::string> payloads;
  for (const auto payload : readRecords(text).payloads) payloads.emplace_back(payload);
  return payloads;
}

// One row of the table: the input, how many payloads must be read in order, and which Damage kind
// must be reported.
struct DamageCase {
  const char* name;
  std::string text;
  std::size_t wholeRecords;
  Damage damage;
};

// A tail case keeps every whole record before the cut. A middle case stops at the damage, even
// though whole records follow it.
TEST(JournalRecordsTest, ReadsWholeRecordsAndTellsATornEndFromDamageInTheMiddle) {
  const std::string two = kFirst + kSecond;
  const std::vector<DamageCase> cases{
      {"empty", "", 0, Damage::none},
      {"one record", kFirst, 1, Damage::none},
      {"two records", two, 2, Damage::none},
      {"second record's last byte missing", two.substr(0, two.size() - 1), 1, Damage::tail},
      {"only the second record's mark", kFirst + kSecond.substr(0, 4), 1, Damage::tail},
      {"one byte of a third record", two + kThird.substr(0, 1), 2, Damage::tail},
      {"second record's payload changed", flipped(two, two.size() - 2), 1, Damage::tail},
      {"zeros after the records", two + std::string(16, '\0'), 2, Damage::tail},
      {"first record changed, two whole after",
       flipped(kFirst, kFirst.size() - 2) + kSecond + kThird, 0, Damage::middle},
      {"second record's length changed, a whole one after", kFirst + flipped(kSecond, 5) + kThird,
       1, Damage::middle},
      {"garbage between records", kFirst + "xx" + kSecond, 1, Damage::middle},
  };
  // For none or tail damage, the text cut at wholeBytes must read as undamaged. Middle damage is
  // never cut, so that check is skipped for it.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto read = readRecords(row.text);
    EXPECT_EQ(read.payloads.size(), row.wholeRecords);
    EXPECT_EQ(read.damage, row.damage);
    if (row.damage != Damage::middle) {
      EXPECT_EQ(readRecords(row.text.substr(0, read.wholeBytes)).damage, Damage::none)
          << "the cut text must read clean";
    }
  }
}

// Tries every prefix of the third record, from 0 to size-1 bytes. kept == 0 means the append never
// began, so there is no damage. Any other count is a torn tail: for kept = 1, two payloads are
// read and wholeBytes equals before.size().
TEST(JournalRecordsTest, AnAppendCutAtAnyByteLeavesTheRecordsBeforeIt) {
  const std::string before = kFirst + kSecond;
  for (std::size_t kept = 0; kept < kThird.size(); ++kept) {
    SCOPED_TRACE("bytes of the last append kept: " + std::to_string(kept));
    const std::string text = before + kThird.substr(0, kept);
    const auto read = readRecords(text);
    EXPECT_EQ(payloadsOf(text), payloadsOf(before));
    EXPECT_EQ(read.wholeBytes, before.size());
    EXPECT_EQ(read.damage, kept == 0 ? Damage::none : Damage::tail);
  }
}

}  // namespace
}  // namespace vantelo::testing
