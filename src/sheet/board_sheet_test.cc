/*
 * Renders one small hand-made board to HTML and checks the page by substrings and by regex groups
 * in page order. The travels, total and bound are fixed numbers, not derived from the chip
 * positions, so changing them means changing the expectations too.
 */
#include "sheet/board_sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/regex_matches.h"

namespace chipplan {
namespace {

using support::firstGroups;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Five chips in two jobs, one designator that must be escaped.
BoardJobs twoJobs() {
  BoardJobs board;
  board.baseHole = {5, 5};
  // U5's 12.5 must come out as code 013, between 012 and 040.
  board.chips = {{{20, 20}, "U1", 12, 0},
                 {{40, 20}, "U<2>", 30, 1},
                 {{200, 200}, "U3", 12, 0},
                 {{220, 210}, "U4", 40, 0},
                 {{230, 190}, "U5", 12.5, 1}};
  // Job 1 visits chip 1 before chip 0, so a route printed in index order fails the check.
  board.jobs = {{{1, 0}, 80}, {{2, 4, 3}, 520}};
  board.total = 600;
  board.bound = 580;
  return board;
}

TEST(WriteBoardSheet, EachJobDrawnInItsStyleWithItsCardTheTotalAndTheBound) {
  const std::string html = writeBoardSheet(twoJobs(), {1766670000, "0.3.0", "board.pos", "part"});
  const std::string drawing = html.substr(0, html.find("</svg>"));
  // Each route also leaves and re-enters the base hole: two chips make three legs, three chips
  // four.
  EXPECT_THAT(firstGroups(drawing, R"re(<line class="(leg job-\d)")re"),
              ElementsAre("leg job-1", "leg job-1", "leg job-1", "leg job-2", "leg job-2", "leg job-2", "leg job-2"));
  // The job's number on each of its legs.
  EXPECT_THAT(firstGroups(html, R"re(class="step job-\d"[^>]*>(\d)<)re"),
              ElementsAre("1", "1", "1", "2", "2", "2", "2"));
  EXPECT_THAT(firstGroups(html, R"re(<h3>.*?(Задание \d)</h3>)re"), ElementsAre("Задание 1", "Задание 2"));
  EXPECT_THAT(html, HasSubstr("база → U&lt;2&gt; → U1 → база"));
  EXPECT_THAT(html, HasSubstr("<code>part-2.csv</code>"));
  // A job's codes each once, in order, as the program lines hold them.
  EXPECT_THAT(html, HasSubstr("<td class=\"words order\">012, 013, 040</td>"));
  EXPECT_THAT(html, HasSubstr("Путь стола всех заданий\u00A0:</td><td>600<"));
  EXPECT_THAT(html, HasSubstr("Нижняя граница для 2 заданий\u00A0:</td><td>580<"));
  // The gap is relative to the bound: 20 / 580 is 3.448 %, while 20 / 600 would print 3.3.
  EXPECT_THAT(html, HasSubstr("Разрыв\u00A0:</td><td>3.4 %<"));
  EXPECT_EQ(firstGroups(html, R"re((<ul class="legend">))re").size(), 1u);
  EXPECT_THAT(html, HasSubstr("<html lang=\"ru\">"));
  EXPECT_THAT(html, HasSubstr("content=\"default-src 'none'; style-src 'unsafe-inline'\""));
  EXPECT_THAT(html, HasSubstr("· файл платы: board.pos</p>"));
}

}  // namespace
}  // namespace chipplan
