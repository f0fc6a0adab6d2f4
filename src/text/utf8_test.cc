/*
 * Checks utf8SequenceAt on a table of byte strings, each read from position 0, and decodeUtf8 on
 * one character past the start of a text and on three malformed strings.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace chipplan {
namespace {

struct SequenceCase {
  std::string bytes;
  Utf8Status status;
  char32_t codePoint;
  // Rows that are not VALID expect 1 here and code point 0, however many good bytes came first: E2
  // 82 is CUT with length 1, not 2.
  std::size_t length;
};

TEST(Utf8SequenceAt, TellsAWrongSequenceFromOneTheTextCutsShort) {
  const SequenceCase cases[] = {
      {"A", Utf8Status::VALID, U'A', 1},
      {"Д!", Utf8Status::VALID, U'Д', 2},
      {"€", Utf8Status::VALID, U'€', 3},
      {"\xF4\x8F\xBF\xBF", Utf8Status::VALID, 0x10FFFF, 4},
      {"\x80", Utf8Status::INVALID, 0, 1},              // a stray continuation byte
      {"\xC0\x80", Utf8Status::INVALID, 0, 1},          // overlong
      {"\xE0\x80\x80", Utf8Status::INVALID, 0, 1},      // overlong
      {"\xED\xA0\x80", Utf8Status::INVALID, 0, 1},      // a surrogate
      {"\xF4\x90\x80\x80", Utf8Status::INVALID, 0, 1},  // past U+10FFFF
      {"\xF5\x80\x80\x80", Utf8Status::INVALID, 0, 1},
      {"\xE2\x28\xA1", Utf8Status::INVALID, 0, 1},  // broken by its second byte
      {"\xE2\x82\x28", Utf8Status::INVALID, 0, 1},  // and by its third
      {"\xD0", Utf8Status::CUT, 0, 1},
      {"\xE2\x82", Utf8Status::CUT, 0, 1},
      {"\xF0\x9F\x98", Utf8Status::CUT, 0, 1},
      {"\xE0", Utf8Status::CUT, 0, 1},
      {"\xE0\x80", Utf8Status::INVALID, 0, 1},  // wrong before the end comes
  };
  for (const SequenceCase& c : cases) {
    const Utf8Sequence sequence = utf8SequenceAt(c.bytes, 0);
    EXPECT_EQ(sequence.status, c.status) << c.bytes;
    EXPECT_EQ(sequence.codePoint, c.codePoint) << c.bytes;
    EXPECT_EQ(sequence.length, c.length) << c.bytes;
  }
}

TEST(DecodeUtf8, AdvancesPastAWholeSequenceAndRefusesAnyOther) {
  const std::string text = "aЖ";
  // Position 1 is just past the one-byte "a"; the letter there takes two bytes, so pos ends at 3.
  std::size_t pos = 1;
  EXPECT_EQ(decodeUtf8(text, pos), U'Ж');
  EXPECT_EQ(pos, 3u);
  // One CUT and two INVALID, as both must throw. pos returns to 0 each time, since the 3 left
  // above lies past the end of these strings.
  for (const char* bad : {"\xD0", "\x80", "\xC0\x80"}) {
    pos = 0;
    EXPECT_THROW(decodeUtf8(bad, pos), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace chipplan
