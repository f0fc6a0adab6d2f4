/*
 * Drives the placement reader directly with header and row texts, without a file on disk. One
 * helper reads a single chip under a given header and preamble, which lets the spelling and unit
 * tests be plain tables; the last test feeds several rows to one reader and checks its problems,
 * counts and base position together.
 */
#include "jobfile/placement_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace chipplan {
namespace {

using ::testing::ElementsAre;

// The one chip of the row "U1 … 2 … 3 … 90" read under a header.
std::optional<PlacedPart> chipUnder(std::string_view header, std::string_view row,
                                    const std::vector<std::string_view>& preamble = {}) {
  // Declared before the reader, which keeps a reference to the options and so must not outlive
  // them.
  const MappingOptions options;
  PlacementFile file("board.csv", options);
  for (const std::string_view line : preamble) file.preamble(line);
  // A header in a comment is taken as the exporters write it: as the last
  // line of the preamble.
  if (isComment(header)) file.preamble(header);
  // A header in a comment has to go through the preamble first, because commentHeader looks at the
  // last comment kept there.
  if (!(isComment(header) ? file.commentHeader() : file.header(header))) return std::nullopt;
  JobFileReport report;
  file.row(row, 2, report);
  EXPECT_TRUE(report.ok()) << header;
  // Gives nothing when the row was left out or refused, so the callers' ASSERT_TRUE catches both.
  if (file.chips().size() != 1) return std::nullopt;
  return file.chips()[0];
}

TEST(PlacementFile, KnowsTheFieldsHeaderSpellings) {
  // The rows hold the same part in different column orders and separators, so a column matched to
  // the wrong meaning shows up as a wrong value. Two of them have no side column, and their chip
  // is still kept, as top.
  struct Case {
    const char* header;
    const char* row;
  } const cases[] = {
      {"Designator,Mid X,Mid Y,Rotation,Layer,Comment,Footprint", "U1,2,3,90,Top,V,P"},
      {"Ref,Val,Package,PosX,PosY,Rot,Side", "U1,V,P,2,3,90,top"},
      {"RefDes,Ref X,Ref Y,Rotate,TB,Value,Pattern", "U1,2,3,90,T,V,P"},
      {"Part,X-Loc,Y-Loc,ROT,top/bottom,Val,Description", "U1,2,3,90,T,V,P"},
      {"component;center-x(mm);center-y(mm);rotation;side;comment;package", "U1;2;3;90;top;V;P"},
      {"\"Designator\",\"X\",\"Y\",\"Rotation\",\"Value\",\"Footprint\"", "\"U1\",\"2\",\"3\",\"90\",\"V\",\"P\""},
      {"REF-DES\tX\tY\tRotation\tValue\tPackage", "U1\t2\t3\t90\tV\tP"},
      {"# Ref Val Package PosX PosY Rot Side", "U1 V P 2 3 90 top"},
  };
  for (const Case& c : cases) {
    const auto chip = chipUnder(c.header, c.row);
    ASSERT_TRUE(chip) << c.header;
    EXPECT_EQ(chip->designator, "U1") << c.header;
    EXPECT_EQ(chip->value, "V") << c.header;
    EXPECT_EQ(chip->package, "P") << c.header;
    EXPECT_EQ(chip->at.x, 2) << c.header;
    EXPECT_EQ(chip->at.y, 3) << c.header;
    EXPECT_EQ(chip->angle, 90) << c.header;
  }
}

TEST(PlacementFile, NeedsADesignatorXYAndRotation) {
  const MappingOptions options;
  // One reader serves all the headers, which works because a refused header changes nothing in it.
  PlacementFile file("board.csv", options);
  // "Mid Z" is no X, "Name" is no designator column, and "X(cm)" has a unit that is not known.
  for (const char* header : {"Designator,X,Y", "Designator,X,Rotation,Side", "Ref,Mid Z,Y,Rot", "Name,X,Y,Rot",
                             "Designator,X(cm),Y,Rotation", "# Date: 2026-12-01"})
    EXPECT_FALSE(file.header(header)) << header;
}

TEST(PlacementFile, TakesTheUnitOfASuffixThenTheColumnThenTheFileElseMillimetres) {
  // Two sources of a unit compete in some cases: "X (mil)" beats the comment's inches, and "2in"
  // beats "X (mil)". In "drawn in layers" the "in" is no unit, so 2 stays 2 mm.
  struct Case {
    const char* header;
    const char* row;
    std::vector<std::string_view> preamble;
    double x;
  } const cases[] = {
      {"Ref,X,Y,Rot", "U1,2,3,90", {}, 2},
      {"Ref,X,Y,Rot", "U1,2,3,90", {"## Unit = mm, Angle = deg."}, 2},
      {"Ref,X,Y,Rot", "U1,2,3,90", {"# X,Y in mils"}, 2 * 0.0254},
      {"Ref,X,Y,Rot", "U1,2,3,90", {"## Unit = inches, Angle = deg."}, 2 * 25.4},
      {"Ref,X (mil),Y (mil),Rot", "U1,2,3,90", {"# in inches"}, 2 * 0.0254},
      {"Ref,X (mil),Y (mil),Rot", "U1,2in,3,90", {}, 2 * 25.4},
      {"Ref,X,Y,Rot", "U1,2,3,90", {"# drawn in layers"}, 2},
  };
  for (const Case& c : cases) {
    const auto chip = chipUnder(c.header, c.row, c.preamble);
    ASSERT_TRUE(chip) << c.header;
    EXPECT_DOUBLE_EQ(chip->at.x, c.x) << c.header << " " << c.row;
  }
}

TEST(PlacementFile, ListsTheProblemsOfChipRowsOnly) {
  MappingOptions options;
  setMappingOption(options, "base-ref", "H1");
  PlacementFile file("board.csv", options);
  ASSERT_TRUE(file.header("Ref,X,Y,Rot,Side,Code"));
  JobFileReport report;
  long line = 1;
  // R1 is neither chip nor base, so its unreadable fields go unreported. H1 is needed for its
  // position alone, so "whatever" as its rotation does no harm.
  for (const char* row : {"R1,x,y,z,left,", "H1,1mm,2,whatever,top,", "U1,1,2,0,top,1000", "U2,1,2,0,\"top",
                          ",1,2,0,top,", "U3,1,2,0,top,7", "U4,1,2,0,bottom,"})
    file.row(row, ++line, report);
  EXPECT_THAT(report.problems(),
              ElementsAre("board.csv:4: '1000' is no type code 0..999 (U1)", "board.csv:5: a quote is left open",
                          "board.csv:6: a row without a designator"));
  ASSERT_EQ(file.chips().size(), 1u);
  EXPECT_EQ(file.chips()[0].typeCode, 7);
  // U1 and U3: a chip refused for its type code still counts as found.
  EXPECT_EQ(file.chipsFound(), 2u);
  // R1 alone; the base part H1 is no chip, but it is not counted as left out either.
  EXPECT_EQ(file.notChips(), 1u);
  EXPECT_EQ(file.otherSide(), 1u);
  ASSERT_TRUE(file.basePosition());
  EXPECT_EQ(file.basePosition()->x, 1);
}

}  // namespace
}  // namespace chipplan
