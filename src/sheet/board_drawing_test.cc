/*
 * Checks the drawing by pulling attributes out of the SVG text with regular expressions and
 * comparing them in document order. Most cases share a two-chip job whose visiting order differs
 * from its numbering, so a mix-up of chip order and route order shows. The others cover an empty
 * board and a base hole far outside the usual range.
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

// Chip 2 lies at fractions, drawn as they are.
PlacementJob twoChips() {
  // The base hole is at (35, 16), and the route visits chip 2 before chip 1.
  PlacementJob job = support::twoChipsVisitedOutOfOrder();
  job.sites[2] = {40.25, 0.1};
  return job;
}

TEST(DrawBoard, OneBoxPerChipAtItsExactPointWithNumberKeyAndCode) {
  const std::string svg = drawBoard(twoChips());
  // Boxes follow the chip numbers, not the route: chip 1 comes first although it is visited last.
  EXPECT_THAT(firstGroups(svg, R"re(<g class="chip" transform="translate\(([^)]*)\)">)re"),
              ElementsAre("200 10", "40.25 0.1"));
  EXPECT_THAT(firstGroups(svg, R"re(<circle class="(key-\w+)")re"), ElementsAre("key-up", "key-down"));
  EXPECT_THAT(firstGroups(svg, R"re(class="number"[^>]*>(\d+)<)re"), ElementsAre("1", "2"));
  EXPECT_THAT(firstGroups(svg, R"re(class="code"[^>]*>(\d+)<)re"), ElementsAre("012", "345"));
  EXPECT_THAT(svg, HasSubstr(R"re(<g class="base-hole" transform="translate(35 16)">)re"));
}

TEST(DrawBoard, OneArrowPerLegInRouteOrderEachNumberedByItsStep) {
  const std::string svg = drawBoard(twoChips());
  EXPECT_THAT(firstGroups(svg, R"re(<line class="leg" (x1="[^/]*)/>)re"),
              ElementsAre(R"re(x1="35" y1="16" x2="40.25" y2="0.1")re", R"re(x1="40.25" y1="0.1" x2="200" y2="10")re",
                          R"re(x1="200" y1="10" x2="35" y2="16")re"));
  EXPECT_THAT(svg, HasSubstr(R"re(<line class="approach" x1="0" y1="0" x2="35" y2="16"/>)re"));
  // The pattern also takes the class "step approach-step", which gives the 0. The enclosing group
  // "steps" matches its first part too, but a tag and not a digit follows it.
  EXPECT_THAT(firstGroups(svg, R"re(class="step[^"]*"[^>]*>(\d+)<)re"), ElementsAre("0", "1", "2", "3"));
  EXPECT_THAT(svg, HasSubstr(R"re(aria-label="Плата в координатах стола: базовое отверстие в точке 35; 16, )re"
                             R"re(микросхем: 2; путь стола от базового отверстия через микросхемы 2, 1 и обратно")re"));
}

TEST(DrawBoard, TheOtherRouteIsDrawnOnlyWhenGiven) {
  const std::vector<Int16> other{1, 2};
  EXPECT_THAT(firstGroups(drawBoard(twoChips(), other), R"re(<line class="other-leg" (x1="[^/]*)/>)re"),
              ElementsAre(R"re(x1="35" y1="16" x2="200" y2="10")re", R"re(x1="200" y1="10" x2="40.25" y2="0.1")re",
                          R"re(x1="40.25" y1="0.1" x2="35" y2="16")re"));
  // The marker other-head is defined in every drawing, so only the class of the lines tells
  // whether a second route was drawn.
  EXPECT_THAT(drawBoard(twoChips()), Not(HasSubstr("other-leg")));
}

TEST(DrawBoard, NoChipsLeaveTheReturnFromTheBaseHoleToItself) {
  const std::string svg = drawBoard(jobWithChips({}, {10, 10}));
  EXPECT_THAT(svg, Not(HasSubstr(R"re(class="chip")re")));
  // With a count of 0 the leg loop still runs once, for step 1, and both of its ends are the base
  // hole.
  EXPECT_THAT(firstGroups(svg, R"re(<line class="leg" (x1="[^/]*)/>)re"),
              ElementsAre(R"re(x1="10" y1="10" x2="10" y2="10")re"));
}

TEST(DrawBoard, AFarBaseHoleWidensTheBoardAndItsScale) {
  const std::string svg = drawBoard(jobWithChips({{100, 100}}, {-1000, 30000}));
  // The extent -1000..250 by 0..30000 has a tick of 5000 and is rounded to -5000..5000 by
  // 0..30000, so the unit is 30000 / 250 = 120. Left is -5000 - 20 * 120 = -7400, top -(30000 + 10
  // * 120) = -31200, width 10000 + 34 * 120 = 14080 and height 30000 + 24 * 120 = 32880.
  EXPECT_THAT(firstGroups(svg, R"re(<svg class="board" viewBox="([^"]*)")re"), ElementsAre("-7400 -31200 14080 32880"));
  EXPECT_THAT(firstGroups(svg, R"re(class="tick-x"[^>]*>(-?\d+)<)re"), ElementsAre("-5000", "0", "5000"));
  EXPECT_THAT(firstGroups(svg, R"re(class="tick-y"[^>]*>(-?\d+)<)re"),
              ElementsAre("0", "5000", "10000", "15000", "20000", "25000", "30000"));
}

}  // namespace
}  // namespace chipplan
