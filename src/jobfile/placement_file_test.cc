/*
 * Drives PlacementFile by hand, one line at a time, in the reader's place. Preamble lines go in
 * first, since a unit or a header may stand in them, then a header or a header-less layout, then
 * the rows with their line numbers. The tests look at the chips and counts the PlacementFile keeps
 * and at the problems and notes of the JobFileReport. finish() comes last where a test needs what
 * only the whole file can show, such as a missing unit.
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
  const MappingOptions options;
  PlacementFile file("board.csv", options);
  for (const std::string_view line : preamble) file.preamble(line);
  // A header in a comment is taken as the exporters write it: as the last
  // line of the preamble.
  if (isComment(header)) file.preamble(header);
  // commentHeader() looks for the header among the preamble lines already given, so a comment must
  // have gone in above. A refused header ends here without a chip, and the caller's ASSERT names
  // it.
  if (!(isComment(header) ? file.commentHeader() : file.header(header))) return std::nullopt;
  JobFileReport report;
  file.row(row, 2, report);
  EXPECT_TRUE(report.ok()) << header;
  if (file.chips().size() != 1) return std::nullopt;
  return file.chips()[0];
}

// The numbers and texts all differ, so a column taken for another shows: X read from the Y column
// would give 3, not 2. The separators vary too, and one case quotes every field.
TEST(PlacementFile, KnowsTheFieldsHeaderSpellings) {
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
  PlacementFile file("board.csv", options);
  // One file is asked about every header in turn, so what a refused header names must not help a
  // later one. The first lacks only a rotation, the second only Y.
  for (const char* header : {"Designator,X,Y", "Designator,X,Rotation,Side", "Ref,Mid Z,Y,Rot", "Name,X,Y,Rot",
                             "Designator,X(cm),Y,Rotation", "# Date: 2026-12-01"})
    EXPECT_FALSE(file.header(header)) << header;
}

TEST(PlacementFile, TakesTheUnitOfASuffixThenTheColumnThenTheFileElseMillimetres) {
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
  for (const char* row : {"R1,x,y,z,left,", "H1,1mm,2,whatever,top,", "U1,1,2,0,top,1000", "U2,1,2,0,\"top",
                          ",1,2,0,top,", "U3,1,2,0,top,7", "U4,1,2,0,bottom,"})
    file.row(row, ++line, report);
  EXPECT_THAT(report.problems(),
              ElementsAre("board.csv:4: '1000' is no type code 0..999 (U1)", "board.csv:5: a quote is left open"));
  EXPECT_THAT(report.notes(), ElementsAre("board.csv:6: a row without a designator, left out"));
  ASSERT_EQ(file.chips().size(), 1u);
  EXPECT_EQ(file.chips()[0].typeCode, 7);
  // A chip can be found and still not be kept: two are counted, while chips() holds U3 alone, told
  // by its code 7.
  EXPECT_EQ(file.chipsFound(), 2u);
  EXPECT_EQ(file.notChips(), 1u);
  EXPECT_EQ(file.otherSide(), 1u);
  ASSERT_TRUE(file.basePosition());
  EXPECT_EQ(file.basePosition()->x, 1);
}

// Rows read under a header or a header-less layout: each chip's fields.
// Above the header, comments and settings such as "UUNITS = INCHES" go to
// the preamble, as the reader gives them.
std::vector<PlacedPart> chipsOf(const std::vector<std::string_view>& lines, const MappingOptions& options = {},
                                std::vector<std::string>* problems = nullptr) {
  PlacementFile file("board.txt", options);
  JobFileReport report;
  long line = 0;
  bool header = false;
  for (const std::string_view text : lines) {
    ++line;
    if (!header && (isComment(text) || isStarComment(text) || text.find('=') != std::string_view::npos)) {
      file.preamble(text, line);
    } else if (!header) {
      // A header line is used up, hence the continue. Otherwise the header was a comment above or
      // there is none, and the line in hand is already the first row.
      if ((header = file.header(text, line))) continue;
      if (!file.commentHeader()) file.headerless(HeaderlessLayout::MOUNT, separatorOf(text));
      header = true;
      file.row(text, line, report);
    } else {
      file.row(text, line, report);
    }
  }
  file.finish(report);
  if (problems != nullptr) *problems = report.problems();
  EXPECT_TRUE(problems != nullptr || report.ok()) << lines.front();
  return file.chips();
}

// Single blanks belong to the text, wider gaps part the columns. The last case has neither header
// nor gaps: after the name and three numbers the last word is the package, and '100n 50V' before
// it the value.
TEST(PlacementFile, ReadsBlankAlignedColumnsWhoseTextHoldsBlanks) {
  struct Case {
    std::vector<std::string_view> lines;
    const char* value;
    const char* package;
  } const cases[] = {
      {{"# Ref    Val                  Package            PosX       PosY     Rot  Side",
        "U1       1uF, 10V, X5R, 0402  C_0603            110.0000   -60.0000   90.0  top"},
       "1uF, 10V, X5R, 0402",
       "C_0603"},
      // A value wider than its column still ends at the wider gap.
      {{"# Ref    Val      Package    PosX       PosY     Rot  Side",
        "U1       100n 50V X7R  C_0603  110.0000   -60.0000   90.0  top"},
       "100n 50V X7R",
       "C_0603"},
      {{"Designator  Footprint    Mid X     Mid Y     Ref X     Ref Y     TB  Rotation  Comment",
        "U1          SO 14        110.00mm  -60.00mm  110.00mm  -60.00mm  T   90.00     hex inverter, SMD"},
       "hex inverter, SMD",
       "SO 14"},
      {{"U1 110 -60 90 100n 50V C0603"}, "100n 50V", "C0603"},
  };
  for (const Case& c : cases) {
    const auto chips = chipsOf(c.lines);
    ASSERT_EQ(chips.size(), 1u) << c.lines.back();
    EXPECT_EQ(chips[0].value, c.value);
    EXPECT_EQ(chips[0].package, c.package);
    EXPECT_EQ(chips[0].at.x, 110);
    EXPECT_EQ(chips[0].at.y, -60);
    EXPECT_EQ(chips[0].angle, 90);
  }
}

// The header need not be the last comment: in the first case two more follow, one of them giving
// the unit, so 1000 mil become 25.4 mm. In the second, semicolons separate the fields and 2,5 is
// 2.5.
TEST(PlacementFile, FindsTheHeaderAmongTheCommentsAndTheUnitInTheOnesThatStateIt) {
  struct Case {
    std::vector<std::string_view> lines;
    double x;
    BoardSide side;
  } const cases[] = {
      {{"# RefDes, Description, Value, X, Y, rotation, top/bottom", "# X,Y in mils.  rotation in degrees.", "# ------",
        "U1,SO8,V,1000,0,0,bottom"},
       25.4,
       BoardSide::BOTTOM},
      {{"*Coordinates in mm", "*No;Value;Package;X;Y;Rotation;Side;Name", "*", "1;V;P;2,5;0;0;Top;U1"},
       2.5,
       BoardSide::TOP},
      {{"VERSION = 2.0", "UUNITS = INCHES", "# refdes ! symbol_x ! symbol_y ! rotation ! mirror", "#----",
        "U1 ! 2 ! 0 ! 0 ! YES"},
       50.8,
       BoardSide::BOTTOM},
      // A length in passing states no unit.
      {{"# Board of 62 mil FR-4, 2 mm holes", "Ref,X,Y,Rot", "U1,2,0,0"}, 2, BoardSide::TOP},
  };
  const MappingOptions top;
  MappingOptions bottom;
  bottom.side = BoardSide::BOTTOM;
  for (const Case& c : cases) {
    const auto chips = chipsOf(c.lines, c.side == BoardSide::TOP ? top : bottom);
    ASSERT_EQ(chips.size(), 1u) << c.lines.front();
    EXPECT_DOUBLE_EQ(chips[0].at.x, c.x) << c.lines.front();
    EXPECT_EQ(chips[0].side, c.side) << c.lines.front();
  }
}

// One message at the header's line stands for all the rows. A stray comma splits 'Mid X' and makes
// 6 columns against 5 fields; in the second call the row has no comma, so all of it is one field.
TEST(PlacementFile, SaysHowItReadAHeaderThatTheRowsDoNotFit) {
  std::vector<std::string> problems;
  chipsOf({"Designator,Mid,X,Mid Y,Rotation,Layer", "U1,10,20,0,Top", "U2,10,20,0,Top"}, {}, &problems);
  EXPECT_THAT(problems,
              ElementsAre("board.txt:1: read the header as 6 columns Designator, Mid, X, Mid Y, Rotation, "
                          "Layer; line 2 has 5 fields (2 rows do not fit it); 'Mid X' may be one column name"));
  chipsOf({"Ref,X,Y,Rot,Side", "U1;10;20;0;top"}, {}, &problems);
  EXPECT_THAT(problems, ElementsAre("board.txt:1: read the header as 5 columns Ref, X, Y, Rot, Side; line 2 has 1 "
                                    "field; the header is separated by commas, line 2 by semicolons"));
}

TEST(PlacementFile, WithoutAStatedUnitAsksForOneAndRefusesAnother) {
  MappingOptions options;
  std::vector<std::string> problems;
  const auto columns = [&](const char* line) {
    PlacementFile file("board.txt", options);
    JobFileReport report;
    file.preamble("# X,Y in mils");
    // Set after the file was built and still expected to count: PlacementFile looks at the
    // caller's options, which must live as long.
    options.columns = {"ref", "x", "y", "side", "rotation"};
    file.headerless(HeaderlessLayout::COLUMNS, Separator::COMMA);
    file.row(line, 2, report);
    file.finish(report);
    problems = report.problems();
    return file.chips();
  };
  options.units = LengthUnit::MM;
  columns("U1,1000,0,Top,0");
  EXPECT_THAT(problems, ElementsAre("board.txt: the file states its unit as mil, --units says mm"));
  options.units = LengthUnit::MIL;
  EXPECT_EQ(columns("U1,1000,0,Bot,0").size(), 0u);
  EXPECT_THAT(problems, ElementsAre());

  // options = {} runs before the constructor and clears the unit left from above. Under columns
  // given by option no millimetres are assumed, unlike under a header: U1 and U3 together raise
  // one problem, while U2 with its own mm is kept.
  PlacementFile file("board.txt", options = {});
  options.columns = {"ref", "x", "y", "rotation"};
  file.headerless(HeaderlessLayout::COLUMNS, Separator::COMMA);
  JobFileReport report;
  file.row("U1,1000,0,0", 1, report);
  file.row("U2,2mm,3mm,0", 2, report);
  file.row("U3,1000,0,0", 3, report);
  file.finish(report);
  EXPECT_THAT(
      report.problems(),
      ElementsAre("board.txt: the file states no unit for X and Y: give --units=mm, --units=mil or --units=inch"));
  ASSERT_EQ(file.chips().size(), 1u);
  EXPECT_EQ(file.chips()[0].designator, "U2");
}

}  // namespace
}  // namespace chipplan
