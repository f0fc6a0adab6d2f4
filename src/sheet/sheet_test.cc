/*
 * Checks the sheet through its finished HTML: patterns pull table cells out in page order, and
 * substrings pin the fixed wording around them. Most tests start from one small two-chip job and a
 * bare set of run facts, then change only what they are about. The crowded drawing needs a job of
 * its own, and the last test compares the saved bytes with the string that writeSheet returns.
 */
#include "sheet/sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/job_builder.h"
#include "support/memory_output_file.h"
#include "support/regex_matches.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::firstGroups;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Two chips, the second visited first, with the program the encoder builds.
PlacementJob plannedJob() {
  PlacementJob job = support::twoChipsVisitedOutOfOrder();
  // Lines are indexed by step: 0 is the approach, 1 and 2 visit chips 2 and 1, whose type codes
  // 345 and 12 show as V345 and V012, and 3 is the return. They are in CP866, as programTable
  // expects.
  job.programLines[0] = "X+0080Y+0032SСУ2ПСПУС"_cp866;
  job.programLines[1] = "X+0005Y+0020V345RПСПУС"_cp866;
  job.programLines[2] = "X+0226Y-0026V012SПСПУС"_cp866;
  job.programLines[3] = "X-0234Y-0006SСУ2ПСKHПУС"_cp866;
  // Both lengths are whole numbers, so rounding plays no part unless a test sets a fraction.
  job.optimisedLength = 200;
  job.entryOrderLength = 360;
  return job;
}

// File name, greedy comparison and warnings stay unset, so the optional parts of the sheet are
// absent until a test adds them.
SheetFacts greedyFacts() {
  SheetFacts facts;
  facts.runTime = 1766670000;
  facts.version = "0.1.0";
  facts.routeMethod = "greedy";
  return facts;
}

TEST(WriteSheet, TheProgramLineByLineInUtf8WithStepAndTheChipItVisits) {
  const std::string html = writeSheet(plannedJob(), greedyFacts());
  // One group spans line number, step and move, so a slip between any two of them shows. The
  // pattern takes only rows without a warning, which begin with a plain tr.
  EXPECT_THAT(
      firstGroups(html, R"re(<tr><td>(\d+</td><td>\d+</td><td class="words">[^<]*)</td><td class="words"><code>)re"),
      ElementsAre("1</td><td>0</td><td class=\"words\">подход", "2</td><td>1</td><td class=\"words\">м/с 2",
                  "3</td><td>2</td><td class=\"words\">м/с 1", "4</td><td>3</td><td class=\"words\">возврат"));
  // This collects every code element on the page, so it also requires that nothing but the program
  // table uses one.
  EXPECT_THAT(firstGroups(html, R"re(<code>([^<]*)</code>)re"),
              ElementsAre("X+0080Y+0032SСУ2ПСПУС", "X+0005Y+0020V345RПСПУС", "X+0226Y-0026V012SПСПУС",
                          "X-0234Y-0006SСУ2ПСKHПУС"));
}

TEST(WriteSheet, TheJobTableAsTheReviewShowsItAndTheLengthsAsTheReportRoundsThem) {
  PlacementJob job = plannedJob();
  // The fractions show the rounding to whole numbers: 199.5 is expected as 200 and the 359.75
  // below as 360.
  job.sites[1].x = 199.5;
  job.entryOrderLength = 359.75;
  const std::string html = writeSheet(job, greedyFacts());
  EXPECT_THAT(
      firstGroups(
          html, R"re(<tr>(<td>\d+</td><td>[^<]*</td><td>[^<]*</td><td>[^<]*</td><td class="words">[^<]*)</td></tr>)re"),
      ElementsAre("<td>1</td><td>200</td><td>10</td><td>12</td><td class=\"words\">ключ вверх",
                  "<td>2</td><td>40</td><td>30</td><td>345</td><td class=\"words\">ключ вниз"));
  EXPECT_THAT(html, HasSubstr("Длина оптимизированного пути\u00A0:</td><td>200<"));
  EXPECT_THAT(html, HasSubstr("Длина исходного пути\u00A0:</td><td>360<"));
  // Neither the greedy comparison nor the table travel is set here, and the saving needs both.
  EXPECT_THAT(html, Not(HasSubstr("Экономия")));
  EXPECT_THAT(html, HasSubstr("Порядок обхода: база → 2 → 1 → база"));
}

TEST(WriteSheet, UnderTheShortestRouteBothTableTravelsAndTheSaving) {
  PlacementJob job = plannedJob();
  // 440 less 330 is 110, and 110 of 440 is 25.0 %, the figures expected below.
  job.tableTravelLength = 330;
  SheetFacts facts = greedyFacts();
  facts.routeMethod = "shortest";
  facts.greedy = GreedyComparison{{1, 2}, 440};
  const std::string html = writeSheet(job, facts);
  EXPECT_THAT(html, HasSubstr("Длина пути стола от базового отверстия и обратно\u00A0:</td><td>330<"));
  EXPECT_THAT(html, HasSubstr("Длина пути стола по жадному маршруту\u00A0:</td><td>440<"));
  EXPECT_THAT(html, HasSubstr("Экономия\u00A0:</td><td>110 (25.0 %)<"));
  // The style names this class only in a selector, without class=, so the match has to come from a
  // leg drawn for the greedy route.
  EXPECT_THAT(html, HasSubstr("class=\"other-leg\""));
  EXPECT_THAT(html, HasSubstr("метод пути: shortest"));
}

TEST(WriteSheet, TheRunsFactsAndAJobFileNameEscapedEverywhere) {
  SheetFacts facts = greedyFacts();
  // The name holds an angle bracket of each kind, an ampersand and quotes, and it appears both in
  // the title and in the header.
  facts.jobFileName = "a<b>&\"c\".csv";
  const std::string html = writeSheet(plannedJob(), facts);
  EXPECT_THAT(html, Not(HasSubstr("a<b")));
  EXPECT_THAT(firstGroups(html, R"re(<title>([^<]*)</title>)re"),
              ElementsAre("Лист задания a&lt;b&gt;&amp;&quot;c&quot;.csv — chipplan"));
  EXPECT_THAT(html, HasSubstr("Запуск <time datetime=\"2025-12-25T13:40:00Z\">2025-12-25T13:40:00Z</time> · "
                              "chipplan 0.1.0 · метод пути: greedy · файл задания: a&lt;b&gt;&amp;&quot;c&quot;.csv"));
  EXPECT_THAT(html, HasSubstr("<html lang=\"ru\">"));
  EXPECT_THAT(writeSheet(plannedJob(), greedyFacts()), Not(HasSubstr("файл задания")));
}

TEST(WriteSheet, AWarningIsMarkedOnTheLineItConcerns) {
  SheetFacts facts = greedyFacts();
  facts.warnings = {{4, "program line 4 (return): \"X-\" moves <away>"}};
  const std::string html = writeSheet(plannedJob(), facts);
  EXPECT_THAT(firstGroups(html, R"re(<tr class="warned"><td><span class="mark">⚠</span> (\d+)<)re"), ElementsAre("4"));
  // The expected text runs from the end of the program row into the next one, which pins the
  // warning directly beneath its line.
  EXPECT_THAT(html, HasSubstr("X-0234Y-0006SСУ2ПСKHПУС</code></td></tr>\n<tr class=\"warning\"><td></td><td "
                              "colspan=\"3\"><span class=\"mark\">⚠</span> program line 4 (return): &quot;X-&quot; "
                              "moves &lt;away&gt;</td></tr>"));
}

// 28 chips packed 0.4 units apart, drawn at the scale of the whole table:
// their labels cannot all find room, and the drawing says how many it left
// out.
TEST(WriteSheet, WhereNoFreePlaceIsLeftTheDrawingSaysSo) {
  PlacementJob job = support::jobWithChips({}, {10, 10});
  for (int k = 1; k <= 28; ++k) {
    // k starts at 1, so row 0 holds five chips, rows 1 to 3 hold six each and row 4 the last five,
    // all between 125 and 127 in X and 125 and 126.6 in Y.
    const int row = k / 6;
    job.sites[k] = {125 + 0.4 * (k % 6), 125 + 0.4 * row};
  }
  // Two chips at far corners stretch the view, which leaves the cluster tiny on the page.
  job.sites[29] = {0, 0};
  job.sites[30] = {250, 250};
  job.chipCount = 30;
  for (Int16 k = 1; k <= 30; ++k) job.route[k] = k;
  const std::string html = writeSheet(job, greedyFacts());
  // Only a count other than 0 is asked for, not an exact one, so a change in how labels are placed
  // need not break the test. The pattern must follow the wording in drawingSection.
  EXPECT_THAT(
      firstGroups(html, R"re(<p class="notice">На чертеже не нашлось места для части подписей \(не показано: )re"
                        R"re((\d+)\); все сведения — в таблицах.</p>)re"),
      ElementsAre(::testing::Not("0")));
  EXPECT_THAT(writeSheet(plannedJob(), greedyFacts()), Not(HasSubstr("class=\"notice\"")));
}

TEST(SaveSheet, TheSheetGoesWholeIntoItsFile) {
  support::MemoryOutputFile file;
  saveSheet(plannedJob(), greedyFacts(), file, "job.html");
  EXPECT_EQ(file.name, "job.html");
  EXPECT_TRUE(file.closed);
  // The sheet is written a second time for comparison, which works because the run time comes from
  // the facts and not from a clock.
  EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), writeSheet(plannedJob(), greedyFacts()));
}

}  // namespace
}  // namespace chipplan
