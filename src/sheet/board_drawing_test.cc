/*
 * Checks the board drawing by reading its SVG text. Each test builds a job, lets jobPicture turn
 * it into a picture and drawBoard draw it, then compares what a regular expression's first group
 * captured, in the order of the text. The expected strings therefore fix attribute order, number
 * format and element order as well as the geometry. Flags beside the SVG, such as farPoint, are
 * read from the BoardDrawing itself.
 */
#include "sheet/board_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/job_builder.h"
#include "support/regex_matches.h"

namespace chipplan {
namespace {

using support::firstGroups;
using support::jobWithChips;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The job's chips visited in their order.
PlacementJob inOrder(PlacementJob job) {
  // Route slots and chip numbers both count from 1, so slot k holds chip k.
  for (Int16 k = 1; k <= job.chipCount; ++k) job.route[k] = k;
  return job;
}

// An empty other route means that there is none to compare, as in jobPicture's own default.
std::string drawn(const PlacementJob& job, std::span<const Int16> other = {}) {
  return drawBoard(jobPicture(job, other)).svg;
}

// Chip 2 lies at fractions, drawn as they are.
PlacementJob twoChips() {
  // The builder's route visits chip 2 before chip 1, so number order and visiting order can be
  // told apart. Only chip 2's place is replaced here.
  PlacementJob job = support::twoChipsVisitedOutOfOrder();
  job.sites[2] = {40.25, 0.1};
  return job;
}

TEST(DrawBoard, OneBoxPerChipAtItsExactPointWithNumberKeyAndCode) {
  // Boxes follow the chips' numbers, not the route: chip 1 at 200 10 comes first although it is
  // visited last. The 0.1 must be printed as the short text 0.1, without digits from its binary
  // form.
  const std::string svg = drawn(twoChips());
  EXPECT_THAT(firstGroups(svg, R"re(<g class="chip" transform="translate\(([^)]*)\)">)re"),
              ElementsAre("200 10", "40.25 0.1"));
  EXPECT_THAT(firstGroups(svg, R"re(<circle class="(key-\w+)")re"), ElementsAre("key-up", "key-down"));
  EXPECT_THAT(firstGroups(svg, R"re(class="number"[^>]*>(\d+)<)re"), ElementsAre("1", "2"));
  // Type codes are padded to three digits, so 12 is expected as 012.
  EXPECT_THAT(firstGroups(svg, R"re(class="code"[^>]*>(\d+)<)re"), ElementsAre("012", "345"));
  EXPECT_THAT(svg, HasSubstr(R"re(<g class="base-hole" transform="translate(35 16)">)re"));
}

TEST(DrawBoard, OneArrowPerLegInRouteOrderEachNumberedByItsStep) {
  const std::string svg = drawn(twoChips());
  // The group runs up to the slash that closes the element and so takes all four coordinates. Two
  // chips give three legs: base hole to chip 2, chip 2 to chip 1, and back.
  EXPECT_THAT(firstGroups(svg, R"re(<line class="leg" (x1="[^/]*)/>)re"),
              ElementsAre(R"re(x1="35" y1="16" x2="40.25" y2="0.1")re", R"re(x1="40.25" y1="0.1" x2="200" y2="10")re",
                          R"re(x1="200" y1="10" x2="35" y2="16")re"));
  EXPECT_THAT(svg, HasSubstr(R"re(<line class="approach" x1="0" y1="0" x2="35" y2="16"/>)re"));
  // Step 0 belongs to the approach from the table's zero point; the three legs carry 1 to 3.
  EXPECT_THAT(firstGroups(svg, R"re(class="step[^"]*"[^>]*>(\d+)<)re"), ElementsAre("0", "1", "2", "3"));
  EXPECT_THAT(svg, HasSubstr(R"re(aria-label="Плата в координатах стола: базовое отверстие в точке 35; 16, )re"
                             R"re(микросхем: 2; путь стола от базового отверстия через микросхемы 2, 1 и обратно")re"));
}

TEST(DrawBoard, TheOtherRouteIsDrawnOnlyWhenGiven) {
  // A named vector, because the span passed on only refers to its elements.
  const std::vector<Int16> other{1, 2};
  EXPECT_THAT(firstGroups(drawn(twoChips(), other), R"re(<line class="other-leg" (x1="[^/]*)/>)re"),
              ElementsAre(R"re(x1="35" y1="16" x2="200" y2="10")re", R"re(x1="200" y1="10" x2="40.25" y2="0.1")re",
                          R"re(x1="40.25" y1="0.1" x2="35" y2="16")re"));
  // The text must be absent from the whole SVG, so even an unused style rule with this name would
  // fail here.
  EXPECT_THAT(drawn(twoChips()), Not(HasSubstr("other-leg")));
}

// Chips 1 and 3 share a place, chip 2 lies at the base hole: the legs
// between them have no length and draw nothing, not even their number.
TEST(DrawBoard, ChipsAtOnePlaceAreOneBoxAndALegOfNoLengthDrawsNothing) {
  // Each chip is x, y, type code and key flag, the last being 0 when left out; the final pair is
  // the base hole.
  PlacementJob job = jobWithChips({{50, 50, 7}, {10, 10, 8, 1}, {50, 50, 9, 1}}, {10, 10});
  job.route[1] = 1;
  job.route[2] = 3;
  job.route[3] = 2;
  const BoardDrawing drawing = drawBoard(jobPicture(job));
  EXPECT_THAT(firstGroups(drawing.svg, R"re(<g class="(chip[^"]*)" transform="translate\(([^)]*)\)">)re"),
              ElementsAre("chip shared", "chip"));
  // The route 1, 3, 2 has four legs. Leg 2 joins chips 1 and 3 at 50 50, and leg 4 returns from
  // chip 2 to the base hole at the same point, so legs 1 and 3 remain.
  EXPECT_THAT(firstGroups(drawing.svg, R"re(<line class="leg" (x1="[^/]*)/>)re"),
              ElementsAre(R"re(x1="10" y1="10" x2="50" y2="50")re", R"re(x1="50" y1="50" x2="10" y2="10")re"));
  // Skipped legs still use up their numbers: 3 follows 1, so a number always names the same step
  // of the route.
  EXPECT_THAT(firstGroups(drawing.svg, R"re(class="step[^"]*"[^>]*>(\d+)<)re"), ElementsAre("0", "1", "3"));
  EXPECT_THAT(firstGroups(drawing.svg, R"re(class="count"[^>]*>([^<]*)<)re"), ElementsAre("×2"));
  // Labels go by place, in the order of each place's first chip, so chip 3 is listed with chip 1
  // ahead of chip 2.
  EXPECT_THAT(firstGroups(drawing.svg, R"re(class="number[^"]*"[^>]*>([^<]*)<)re"), ElementsAre("1, 3", "2"));
  EXPECT_THAT(firstGroups(drawing.svg, R"re(class="code"[^>]*>([^<]*)<)re"), ElementsAre("007, 009", "008"));
  // A key mark for each way the chips of a place lie.
  EXPECT_THAT(drawing.svg, HasSubstr(R"re(class="key-up")re"));
  EXPECT_THAT(drawing.svg, HasSubstr(R"re(class="key-down")re"));
  EXPECT_TRUE(drawing.sharedPlaces);
  EXPECT_EQ(drawing.labelsLeftOut, 0);
}

// Chips 2 and 4 share a place, with chip 3 between them and chip 5 after:
// every leg to or from chip 4 ends at that place.
TEST(DrawBoard, ALegToAChipOfASharedPlaceEndsAtThatPlace) {
  // Five chips make four places, so from chip 4 on a chip's index is no longer its place's index.
  // Chip 5 is the fourth place, and a mix-up of the two would send the last legs to wrong points.
  PlacementJob job = inOrder(jobWithChips({{10, 10, 1}, {50, 50, 2}, {90, 10, 3}, {50, 50, 4}, {130, 10, 5}}, {0, 0}));
  EXPECT_THAT(firstGroups(drawn(job), R"re(<line class="leg" (x1="[^/]*)/>)re"),
              ElementsAre(R"re(x1="0" y1="0" x2="10" y2="10")re", R"re(x1="10" y1="10" x2="50" y2="50")re",
                          R"re(x1="50" y1="50" x2="90" y2="10")re", R"re(x1="90" y1="10" x2="50" y2="50")re",
                          R"re(x1="50" y1="50" x2="130" y2="10")re", R"re(x1="130" y1="10" x2="0" y2="0")re"));
}

// Chips 1 to 30 at one place but chip 12.
TEST(DrawBoard, ManyChipsAtOnePlaceAreListedInRunsOverLines) {
  PlacementJob job = jobWithChips({}, {120, 120});
  for (int k = 1; k <= 30; ++k) {
    job.sites[k] = {k == 12 ? 130.0 : 125.0, 125};
    job.setups[k].typeCode = 100 + k;
    job.route[k] = static_cast<Int16>(k);
  }
  // The chips were written straight into the arrays, so the count has to be set to match them.
  job.chipCount = 30;
  const std::string svg = drawBoard(jobPicture(job)).svg;
  EXPECT_THAT(firstGroups(svg, R"re(class="count"[^>]*>([^<]*)<)re"), ElementsAre("×29"));
  // Chip 12 breaks the run in two. Its own label has no list class and is not matched here.
  EXPECT_THAT(firstGroups(svg, R"re(class="number list"[^>]*>([^<]*)<)re"), ElementsAre("1–11, 13–30"));
  // 29 codes wrap, each line ending at a comma.
  const std::vector<std::string> lines = firstGroups(svg, R"re(<tspan x="0" y="[^"]*">([^<]*)</tspan>)re");
  // Stops the test on too short a list, since front and back below need an element.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "101, 102, 103, 104,");
  // The last code is 130, so a final 0 also shows that no comma trails the list.
  EXPECT_EQ(lines.back().back(), '0');
}

TEST(DrawBoard, AFarBaseHoleStandsInAtTheEdgeWithItsCoordinatesAndBrokenLegs) {
  const BoardDrawing drawing = drawBoard(jobPicture(inOrder(jobWithChips({{100, 100}, {130, 120}}, {-30000, 30000}))));
  EXPECT_THAT(drawing.svg, HasSubstr(R"re(<g class="base-hole far")re"));
  // The table's zero point counts as far too and gets its coordinates, though without the word
  // that marks the base hole.
  EXPECT_THAT(firstGroups(drawing.svg, R"re(class="far-point"[^>]*>([^<]*)<)re"),
              ElementsAre("база -30000; 30000", "0; 0"));
  // Both legs to it are broken, and the approach from the far zero point at
  // either end.
  EXPECT_THAT(firstGroups(drawing.svg, R"re(<g class="(break)">)re"), ElementsAre("break", "break", "break", "break"));
  // The drawing spans the chips, not the way to the base hole.
  const std::vector<std::string> width = firstGroups(drawing.svg, R"re(viewBox="\S+ \S+ (\S+) )re");
  ASSERT_EQ(width.size(), 1u);
  // The chips span 30 units across, which leaves room for margins; a view reaching the base hole
  // would be over 30000 wide.
  EXPECT_LT(std::stod(width[0]), 100);
  EXPECT_TRUE(drawing.farPoint);
}

TEST(DrawBoard, TheTablesEdgeIsDrawnWhereItIsInView) {
  // A chip at 0 0 brings the edge at x = 0 into view, while chips from 100 100 on leave it
  // outside.
  const BoardDrawing edge = drawBoard(jobPicture(inOrder(jobWithChips({{0, 0}, {250, 250}}, {10, 10}))));
  EXPECT_TRUE(edge.tableEdgeInView);
  EXPECT_THAT(edge.svg, HasSubstr(R"re(<g class="table-edge"><line x1="0")re"));
  EXPECT_FALSE(drawBoard(jobPicture(inOrder(jobWithChips({{100, 100}, {130, 120}}, {110, 110})))).tableEdgeInView);
}

}  // namespace
}  // namespace chipplan
