#include "dialogue/review_table.h"

#include <algorithm>

#include "dialogue/dialogue_texts.h"
#include "text/cp866.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

// Above the rows: a blank line, the title, a blank line and the header;
// below them a blank line.
constexpr int FRAME_ROWS = 5;

// One chip of a compact row: number, X, Y, code and key in 23 characters.
constexpr int COMPACT_ENTRY_WIDTH = 23;
constexpr std::string_view COMPACT_GAP = "   ";
constexpr std::string_view COMPACT_HEADER = " №    X    Y  код ключ "_cp866;

std::string frameTop() {
  std::string top("\n");
  top += TABLE_TITLE;
  top += "\n\n";
  return top;
}

// The number and place of chip k (0, the base hole) that open its full row.
std::string fullRowStart(const PlacementJob& job, Int16 k) {
  std::string row = "   ";
  row += formatInt(k, 2);
  row += "      ";
  row += formatReal(job.sites[k].x, 4, 0);
  row += "     ";
  row += formatReal(job.sites[k].y, 4, 0);
  row += "   ";
  return row;
}

std::string baseHoleRow(const PlacementJob& job) {
  std::string row = fullRowStart(job, 0);
  row += BASE_HOLE_NAME;
  row += '\n';
  return row;
}

// One chip a row, as a script has always had it.
std::string fullTable(const PlacementJob& job, bool withBaseHole) {
  std::string table = frameTop();
  table += TABLE_HEADER;
  table += '\n';
  if (withBaseHole) table += baseHoleRow(job);
  for (Int16 k = 1; k <= job.chipCount; ++k) {
    table += fullRowStart(job, k);
    table += formatReal(job.setups[k].typeCode, 4, 0);
    table += job.setups[k].keyFlag == 1 ? KEY_DOWN_COLUMN.view() : KEY_UP_COLUMN.view();
    table += '\n';
  }
  table += '\n';
  return table;
}

// The number and place of chip k (0, the base hole) that open its compact entry.
std::string compactEntryStart(const PlacementJob& job, Int16 k) {
  std::string entry(formatInt(k, 2).view());
  entry += formatReal(job.sites[k].x, 5, 0);
  entry += formatReal(job.sites[k].y, 5, 0);
  return entry;
}

std::string compactEntry(const PlacementJob& job, Int16 k) {
  std::string entry = compactEntryStart(job, k);
  entry += formatReal(job.setups[k].typeCode, 5, 0);
  entry += ' ';
  const std::string_view key = job.setups[k].keyFlag == 1 ? COMPACT_KEY_DOWN : COMPACT_KEY_UP;
  entry += key;
  entry.append(COMPACT_KEY_UP.size() - std::min(key.size(), COMPACT_KEY_UP.size()), ' ');
  return entry;
}

// Several chips to a row, as many as the window's width takes.
std::string compactTable(const PlacementJob& job, int columns) {
  const int perRow = std::max(1, (columns + static_cast<int>(COMPACT_GAP.size())) /
                                     (COMPACT_ENTRY_WIDTH + static_cast<int>(COMPACT_GAP.size())));
  const auto rowOf = [](std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row + '\n';
  };
  std::string table = frameTop();
  std::string header;
  for (int i = 0; i < std::min<int>(perRow, std::max<int>(job.chipCount, 1)); ++i) {
    if (i > 0) header += COMPACT_GAP;
    header += COMPACT_HEADER;
  }
  table += rowOf(header);
  std::string base = compactEntryStart(job, 0);
  base += "  ";
  base += BASE_HOLE_NAME;
  table += rowOf(base);
  std::string row;
  for (Int16 k = 1; k <= job.chipCount; ++k) {
    if (!row.empty()) row += COMPACT_GAP;
    row += compactEntry(job, k);
    if (k % perRow == 0 || k == job.chipCount) {
      table += rowOf(row);
      row.clear();
    }
  }
  table += '\n';
  return table;
}

}  // namespace

std::string reviewTable(const PlacementJob& job, const ReviewLayout& layout) {
  if (!layout.atTerminal) return fullTable(job, false);
  const int fullRows = FRAME_ROWS + 1 + job.chipCount;
  if (layout.window.rows <= 0 || fullRows + layout.rowsBelow <= layout.window.rows) return fullTable(job, true);
  return compactTable(job, layout.window.columns);
}

}  // namespace chipplan
