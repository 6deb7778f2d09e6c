/*
 * Frames change-journal records and reads them back. Each record is a mark, a little-endian length
 * and CRC-32 of the payload, then the payload. readRecords walks whole records from the start,
 * stops at the first one that is not whole, and then looks further on to tell a torn tail from
 * damage in the middle.
 */
#include "vault/journal_records.hpp"

#include <array>
#include <boost/crc.hpp>
#include <cstdint>

namespace vantelo::core::journal {

namespace {

constexpr std::string_view kMark = "vjr1";
// The 4-byte mark and two 4-byte numbers, so 12 bytes.
constexpr std::size_t kHeaderBytes = kMark.size() + 8;

std::uint32_t checksumOf(std::string_view bytes) {
  boost::crc_32_type crc;
  crc.process_bytes(bytes.data(), bytes.size());
  return crc.checksum();
}

// Low byte first: 0x01020304 is appended as 04 03 02 01.
void putNumber(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// Reads those four bytes back, high byte first, into the same value.
std::uint32_t numberAt(std::string_view text, std::size_t offset) {
  std::uint32_t value = 0;
  for (int index = 3; index >= 0; --index) {
    value =
        (value << 8) | static_cast<unsigned char>(text[offset + static_cast<std::size_t>(index)]);
  }
  return value;
}

/** The length of the whole record at `offset`, or 0 when none starts there. */
std::size_t wholeRecordAt(std::string_view text, std::size_t offset) {
  // The offset never passes the text's end here, so these subtractions cannot wrap around.
  if (text.size() - offset < kHeaderBytes || text.substr(offset, kMark.size()) != kMark) return 0;
  const std::size_t length = numberAt(text, offset + kMark.size());
  if (text.size() - offset - kHeaderBytes < length) return 0;
  const auto payload = text.substr(offset + kHeaderBytes, length);
  if (checksumOf(payload) != numberAt(text, offset + kMark.size() + 4)) return 0;
  return kHeaderBytes + length;
}

}  // namespace

std::string framedRecord(std::string_view payload) {
  std::string out(kMark);
  putNumber(out, static_cast<std::uint32_t>(payload.size()));
  putNumber(out, checksumOf(payload));
  out.append(payload);
  return out;
}

ReadRecords readRecords(std::string_view text) {
  ReadRecords read;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t length = wholeRecordAt(text, offset);
    if (length == 0) break;
    read.payloads.push_back(text.substr(offset + kHeaderBytes, length - kHeaderBytes));
    offset += length;
  }
  read.wholeBytes = offset;
  // Every byte belonged to whole records: no damage.
  if (offset == text.size()) return read;
  // Anything whole beyond the bad spot was appended after it, so the bad
  // record was not the last append a crash cut short.
  read.damage = Damage::tail;
  // Starting one byte after the bad spot skips its own mark; any later whole record marks the
  // damage as middle.
  for (std::size_t next = text.find(kMark, offset + 1); next != std::string_view::npos;
       next = text.find(kMark, next + 1)) {
    if (wholeRecordAt(text, next) != 0) {
      read.damage = Damage::middle;
      break;
    }
  }
  return read;
}

}  // namespace vantelo::core::journal
