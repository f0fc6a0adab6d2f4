/*
 * Checks the review table's layouts by building jobs with predictable values, rendering them and
 * comparing the UTF-8 rows. The tests cover the script's default layout, the choice between full
 * and compact tables by window size, and the exact text of compact rows.
 */
#include "dialogue/review_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/dialogue_texts.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

// The values follow from the chip number, so a misplaced one shows: chip 30 is at 240,220 with
// code 130 and, being even, key flag 0.
PlacementJob jobOf(int chips) {
  PlacementJob job;
  job.chipCount = static_cast<Int16>(chips);
  job.sites[0] = {10, 10};
  for (int k = 1; k <= chips; ++k) {
    job.sites[k] = {static_cast<double>(8 * k), 250.0 - k};
    job.setups[k].typeCode = 100 + k;
    job.setups[k].keyFlag = k % 2;
  }
  return job;
}

// Blank lines count as rows, but the final newline adds none.
std::vector<std::string> rowsOf(const std::string& table) {
  std::vector<std::string> rows;
  std::istringstream lines(cp866ToUtf8(table));
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return rows;
}

TEST(ReviewTable, AScriptGetsOneChipARowAndNoBaseHole) {
  const std::string table = reviewTable(jobOf(30));
  EXPECT_TRUE(cp866ToUtf8(table).starts_with(support::TABLE_TOP + "    1         8      249    101       ключ вниз\n"));
  // 30 chips and the 5 frame rows.
  EXPECT_EQ(rowsOf(table).size(), 35u);
}

TEST(ReviewTable, AtATerminalItFitsTheWindowWithTheQuestionBelow) {
  struct Case {
    int chips;
    Console::WindowSize window;
    int rowsBelow;
    std::size_t rows;  // of the table
  };
  // A full table takes 6 rows besides its chips, so 30 chips need 36, and 4 below just fit a
  // 40-row window. In 80 columns (80 + 3) / 26 gives 3 chips a row: 10 rows and 6 make 16.
  const Case cases[] = {
      {3, {80, 24}, 2, 9},                            // one chip a row and the base hole's
      {30, {0, 0}, 2, 36},                            // a window of no known size
      {30, {100, 40}, 4, 36}, {30, {80, 24}, 2, 16},  // three chips a row
      {30, {80, 24}, 6, 16},                          // with notes below
      {30, {50, 24}, 2, 21},                          // two chips a row
      {17, {80, 24}, 3, 12},                          // 23 rows would leave none for the question
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chips) + " chips, " + std::to_string(c.window.columns) + "x" +
                 std::to_string(c.window.rows));
    const std::vector<std::string> rows =
        rowsOf(reviewTable(jobOf(c.chips), {.atTerminal = true, .window = c.window, .rowsBelow = c.rowsBelow}));
    EXPECT_EQ(rows.size(), c.rows);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) { return row.find("базовое отверстие") != std::string::npos; }),
              1);
    // A size of 0 sets no limit to check against.
    if (c.window.rows > 0) {
      EXPECT_LE(static_cast<int>(rows.size()) + c.rowsBelow, c.window.rows);
    }
    for (const std::string& row : rows) {
      if (c.window.columns > 0) {
        // Measured in CP866, where a character is one byte; in UTF-8 a Cyrillic letter takes two.
        EXPECT_LE(utf8ToCp866(row).size(), static_cast<std::size_t>(c.window.columns)) << row;
      }
    }
  }
}

TEST(ReviewTable, ACompactRowHoldsEachChipsFiveValues) {
  const std::vector<std::string> rows =
      rowsOf(reviewTable(jobOf(30), {.atTerminal = true, .window = {80, 24}, .rowsBelow = 2}));
  // Row 3 follows a blank line, the title and another blank; the header's trailing space is cut.
  EXPECT_EQ(rows[3], " №    X    Y  код ключ     №    X    Y  код ключ     №    X    Y  код ключ");
  EXPECT_EQ(rows[4], " 0   10   10  базовое отверстие");
  EXPECT_EQ(rows[5], " 1    8  249  101 вниз     2   16  248  102 вверх    3   24  247  103 вниз");
  // The tenth chip row, 5 + 9, holds the last three chips.
  EXPECT_EQ(rows[14], "28  224  222  128 вверх   29  232  221  129 вниз    30  240  220  130 вверх");
}

}  // namespace
}  // namespace chipplan
