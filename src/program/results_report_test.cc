/*
 * Compares the whole printed report, converted to UTF-8, for the plain route and for the shortest
 * route. A ConsoleReader sits between the report and the fake console, so the wait for Enter is
 * tested on real input.
 */
#include "program/results_report.h"

#include <gtest/gtest.h>

#include "dialogue/console_reader.h"
#include "support/fake_console.h"
#include "support/job_builder.h"

namespace chipplan {
namespace {

using support::FakeConsole;

// Two chips make four program lines, 0 to 3, so slot 4 must not appear. Lengths print without
// decimals in six places, which turns 12.75 into 13.
TEST(PrintResultsReport, ProgramLinesLengthsAndTheWaitForEnter) {
  PlacementJob job;
  job.chipCount = 2;
  job.programLines[0] = "A";
  job.programLines[1] = "B";
  job.programLines[2] = "C";
  job.programLines[3] = "D";
  job.programLines[4] = "never shown";
  job.optimisedLength = 200;
  job.entryOrderLength = 12.75;
  FakeConsole console("typed and ignored\nnext\n");
  ConsoleReader reader(console);
  printResultsReport(job, reader);
  EXPECT_EQ(console.outputUtf8(),
            "A\nB\nC\nD\n"
            "Длина оптимизированного пути :    200\n"
            "Длина исходного пути :     13\n"
            "\n"
            "press enter key to continue\n");
  // The wait takes exactly one line, whatever was typed on it, and leaves the next for later
  // reads.
  EXPECT_EQ(console.unread(), "next\n");
}

// Even without chips the approach and return lines remain, so two lines are printed.
TEST(PrintResultsReport, NoChipsShowTwoLinesAndZeroLengths) {
  PlacementJob job;
  job.programLines[0] = "A";
  job.programLines[1] = "B";
  FakeConsole console;  // input already ended: the wait returns at once
  ConsoleReader reader(console);
  printResultsReport(job, reader);
  EXPECT_EQ(console.outputUtf8(),
            "A\nB\nДлина оптимизированного пути :      0\nДлина исходного пути :      0\n\n"
            "press enter key to continue\n");
}

// The measure the shortest route minimises comes first, so that it is not
// read against a length it does not minimise.
TEST(PrintResultsReport, TheShortestRouteShowsTheTravelItMinimisesFirstThenWhatTheLengthsMeasure) {
  PlacementJob job;
  job.programLines[0] = "A";
  job.programLines[1] = "B";
  job.optimisedLength = 40;
  job.entryOrderLength = 40;
  job.tableTravelLength = 99.5;
  // The saving is taken before rounding: 120 - 99.5 = 20.5 prints as 21, although the two lengths
  // above it print as 120 and 100.
  job.greedyTableTravelLength = 120;
  FakeConsole console;
  ConsoleReader reader(console);
  printResultsReport(job, reader);
  EXPECT_EQ(console.outputUtf8(),
            "A\nB\n"
            "Длина пути стола от базового отверстия и обратно, которую сокращает маршрут :    100\n"
            "Та же длина по жадному маршруту :    120\n"
            "Экономия :     21\n"
            "Длина оптимизированного пути от нуля стола, без возврата :     40\n"
            "Длина исходного пути от нуля стола, без возврата :     40\n\npress enter key to continue\n");
}

}  // namespace
}  // namespace chipplan
