/*
 * Runs DecodedLines over bytes held in memory and compares the lines it gives. The utf16 helper
 * puts a byte order mark before the text and writes it in either byte order, and linesOf reads
 * until readLine returns false.
 */
#include "jobfile/decoded_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/memory_input_file.h"

namespace chipplan {
namespace {

using support::MemoryInputFile;
using ::testing::ElementsAre;

std::vector<std::string> linesOf(const std::string& bytes) {
  MemoryInputFile file("list.csv", bytes);
  DecodedLines lines(file);
  std::vector<std::string> read;
  std::string line;
  while (lines.readLine(line)) read.push_back(line);
  return read;
}

std::string utf16(std::u16string_view text, bool little) {
  std::string bytes;
  for (const char16_t unit : std::u16string(u"\uFEFF") + std::u16string(text)) {
    const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
    bytes += little ? lo : hi;
    bytes += little ? hi : lo;
  }
  return bytes;
}

TEST(DecodedLines, DecodesUtf16EitherWayToUtf8Lines) {
  // U+010A holds the byte 0x0A, which the file splits a line at.
  for (const bool little : {true, false}) {
    // The unpaired surrogate before x must come out as the replacement character, while the
    // carriage return stays in the line.
    EXPECT_THAT(linesOf(utf16(u"Ref\tX\r\nU1\t1 \u010A\U0001D6C0\nU2\t\xD800x\n", little)),
                ElementsAre("Ref\tX\r", "U1\t1 \xC4\x8A\xF0\x9D\x9B\x80", "U2\t\xEF\xBF\xBDx"))
        << little;
    // An empty line is kept, and so is a last line without a line end.
    EXPECT_THAT(linesOf(utf16(u"a\n\nb", little)), ElementsAre("a", "", "b")) << little;
  }
}

TEST(DecodedLines, PassesOtherBytesAsTheyAre) {
  // Neither the UTF-8 mark nor a lone high byte is changed.
  EXPECT_THAT(linesOf("\xEF\xBB\xBFRef,X\nU1,\xB5\n"), ElementsAre("\xEF\xBB\xBFRef,X", "U1,\xB5"));
}

TEST(DecodedLines, CutsALongLineAsTheLast) {
  for (const bool little : {true, false}) {
    // U2 must not appear, as a cut line ends the reading.
    const auto lines = linesOf(utf16(u"U1\n" + std::u16string(3000, u'x') + u"\nU2\n", little));
    ASSERT_EQ(lines.size(), 2u) << little;
    EXPECT_EQ(lines[0], "U1");
    EXPECT_GT(lines[1].size(), InputFile::MAX_LINE_BYTES);
  }
}

}  // namespace
}  // namespace chipplan
