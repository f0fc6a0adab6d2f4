/*
 * Checks the lines that listParts gives for small boards held in memory. Two cases share BOARD
 * through listed(), which reads it with the given options and returns the lines; the last builds
 * its own file, as it needs control bytes in its fields. They compare the text itself, tabs and
 * empty columns included.
 */
#include "jobfile/part_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/memory_input_file.h"

namespace chipplan {
namespace {

using support::MemoryInputFile;
using ::testing::ElementsAre;

// A row for each outcome: the base part, a part that is no chip, a chip that can be placed, one at
// 90°, one on the bottom side and one without a type code.
constexpr const char* BOARD =
    "Ref,Val,Package,PosX,PosY,Rot,Side\n"
    "H1,Hole,MH,100,-100,0,top\n"
    "C1,100n,0603,110,-60,0,top\n"
    "U1,74HC04,SO14,120,-50,0,top\n"
    "U2,NE555,SO8,150.5,-80.25,90,top\n"
    "U3,LM358,SO8,130,-90,0,bottom\n"
    "U4,TL431,SOT23,300,-90,180,top\n";

std::vector<std::string> listed(const MappingOptions& options, const char* types, JobFileReport* report = nullptr) {
  MemoryInputFile file("board.csv", BOARD);
  // A null `types` reaches listParts as a null pointer, which gives another message than a types
  // file without a matching line.
  MemoryInputFile typesFile("types.csv", types != nullptr ? types : "");
  std::vector<std::string> lines;
  const JobFileReport read = listParts(file, options, types != nullptr ? &typesFile : nullptr, lines);
  if (report != nullptr) *report = read;
  EXPECT_TRUE(read.ok());
  return lines;
}

TEST(ListParts, GivesEveryPartWithItsPlaceOnTheTableAndWhetherItIsPlaced) {
  MappingOptions options;
  options.scale = 1;
  options.baseRef = "H1";
  options.baseHole = {10, 10};
  // H1 at (100, -100) lands on the hole (10, 10), so C1 at (110, -60), 10 right and 40 up of it,
  // comes to 20, 50.
  EXPECT_THAT(listed(options, "74HC04,12\nNE555,21\n"),
              ElementsAre("designator\tvalue\tpackage\tside\tx mm\ty mm\trotation\ttable x\ttable y\tkey\tchip",
                          "H1\tHole\tMH\ttop\t100\t-100\t0\t10\t10\tup\tno: the base part (--base-ref)",
                          "C1\t100n\t0603\ttop\t110\t-60\t0\t20\t50\tup\tno: --chips does not select it",
                          "U1\t74HC04\tSO14\ttop\t120\t-50\t0\t30\t60\tup\tyes",
                          "U2\tNE555\tSO8\ttop\t150.5\t-80.25\t90\t60.5\t29.75\t\tno: at 90° cannot be placed key "
                          "up or key down",
                          "U3\tLM358\tSO8\tbottom\t130\t-90\t0\t\t\t\tno: on the bottom side",
                          "U4\tTL431\tSOT23\ttop\t300\t-90\t180\t210\t20\tdown\tno: has no type code: no line of "
                          "types.csv matches its value 'TL431' or package 'SOT23'"));
}

TEST(ListParts, WithoutAScaleLeavesTheTableColumnsEmpty) {
  MappingOptions options;
  options.side = BoardSide::BOTTOM;
  const auto lines = listed(options, nullptr);
  // The header line and six parts; ASSERT stops the test before an index past the end.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5],
            "U3\tLM358\tSO8\tbottom\t130\t-90\t0\t\t\t\tno: has no type code: give --types=FILE, or a Code "
            "column");
  EXPECT_EQ(lines[3], "U1\t74HC04\tSO14\ttop\t120\t-50\t0\t\t\t\tno: on the top side");
}

// A field's text reaches a terminal as text, as on standard error.
TEST(ListParts, ShowsAFieldsControlBytesAsHex) {
  // The two bytes of the UTF-8 sign come through unchanged, while a control byte becomes four
  // visible characters.
  MemoryInputFile file("board.csv", "Ref,Val,Package,PosX,PosY,Rot,Side\nU\x1b[2J,10k\xce\xa9,S\x07O8,1,1,0,top\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(listParts(file, MappingOptions{}, nullptr, lines).ok());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].starts_with("U\\x1b[2J\t10k\xce\xa9\tS\\x07O8\ttop\t")) << lines[1];
}

}  // namespace
}  // namespace chipplan
