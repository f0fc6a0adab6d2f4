#include "plot/route_plot.h"

#include "text/cp866.h"
#include "text/job_words.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr auto ROUTE_TITLE = cp866Joined(ROUTE_HEADING_WORDS, ": ");
constexpr std::string_view PLANNED_LENGTH_LABEL = "Длина пути : "_cp866;
constexpr auto ENTRY_ORDER_LENGTH_LABEL = cp866Joined(ENTRY_ORDER_LENGTH, " : ");

constexpr Int16 ORIGIN_X = 20;
constexpr Int16 ORIGIN_MARGIN = 20;
// The axes span the table's range, one table unit to a pixel.
constexpr Int16 AXIS_LENGTH{TABLE_RANGE};
constexpr DecimalDigits AXIS_END_LABEL(TABLE_RANGE);

// The axis labels, placed from the plot origin: "0" below it, the range below
// the end of the horizontal axis and beside the top of the vertical one.
constexpr Int16 ZERO_LABEL_LEFT = 5;
constexpr Int16 LABEL_DROP = 5;
constexpr Int16 X_END_LABEL_OFFSET = 240;
constexpr Int16 Y_END_LABEL_LEFT = 20;

// A chip's outline reaches 3 pixels either side and 5 above and below its
// point; its key mark sits 1 across and 3 up or down.
constexpr Int16 OUTLINE_HALF_WIDTH = 3;
constexpr Int16 OUTLINE_HALF_HEIGHT = 5;
constexpr Int16 KEY_MARK_ACROSS = 1;
constexpr Int16 KEY_MARK_ALONG = 3;

constexpr Int16 TEXT_COLUMN = 300;
constexpr Int16 TEXT_TOP = 100;
constexpr Int16 ROW_HEIGHT = 10;
constexpr Int16 ROUTE_SPACING = 20;
constexpr Int16 ROUTE_ROW_END = 600;
constexpr Int16 ROUTE_ROW_LENGTH = 15;

// Text rows below the last program line (row N + 1).
constexpr Int16 TITLE_ROW = 3;
constexpr Int16 ROUTE_ROW = 5;
constexpr Int16 ROUTE_SECOND_ROW = 6;
constexpr Int16 PLANNED_LENGTH_ROW = 8;
constexpr Int16 ENTRY_ORDER_LENGTH_ROW = 10;
// Where each length's value starts, from the text column.
constexpr Int16 PLANNED_LENGTH_OFFSET = 95;
constexpr Int16 ENTRY_ORDER_LENGTH_OFFSET = 195;

// origin + T(offset) in 32 bits, then stored into a screen coordinate.
Int16 plus(Int16 origin, double offset) { return narrowTo16(add32(origin, truncateTo32(offset))); }
Int16 minus(Int16 origin, double offset) { return narrowTo16(sub32(origin, truncateTo32(offset))); }

Int16 textRow(Int16 row) { return add16(TEXT_TOP, mul16(ROW_HEIGHT, row)); }

struct PlotOrigin {
  Int16 x;
  Int16 y;
};

void drawAxes(GraphicsScreen& screen, PlotOrigin o) {
  screen.drawLine(o.x, o.y, add16(o.x, AXIS_LENGTH), o.y);
  screen.drawLine(o.x, o.y, o.x, sub16(o.y, AXIS_LENGTH));
  screen.drawText(sub16(o.x, ZERO_LABEL_LEFT), add16(o.y, LABEL_DROP), "0");
  screen.drawText(add16(o.x, X_END_LABEL_OFFSET), add16(o.y, LABEL_DROP), AXIS_END_LABEL);
  screen.drawText(sub16(o.x, Y_END_LABEL_LEFT), sub16(o.y, AXIS_LENGTH), AXIS_END_LABEL);
}

// Each chip as its outline and key mark, the base hole on the plot origin,
// one table unit to a pixel.
void drawChips(const PlacementJob& job, GraphicsScreen& screen, PlotOrigin o) {
  const Int16 x0t = narrowTo16(truncateTo32(job.sites[0].x));
  const Int16 y0t = narrowTo16(truncateTo32(job.sites[0].y));

  const Int16 n = job.chipCount;
  for (Int16 d = 1; d <= n; ++d) {
    const double x = job.sites[d].x;
    const double y = job.sites[d].y;
    // Each corner is truncated as a whole; the half width of x1 comes after it.
    const Int16 x1 = narrowTo16(sub32(add32(o.x, truncateTo32(x - x0t)), OUTLINE_HALF_WIDTH));
    const Int16 y1 = minus(o.y, (y - y0t) - OUTLINE_HALF_HEIGHT);
    const Int16 x2 = plus(o.x, (x + OUTLINE_HALF_WIDTH) - x0t);
    const Int16 y2 = minus(o.y, (y + OUTLINE_HALF_HEIGHT) - y0t);
    screen.drawRectangle(x1, y1, x2, y2);

    // The key mark: up and left for key up, down and right for key down.
    const bool keyUp = job.setups[d].keyFlag == 0;
    const Int16 px = keyUp ? plus(o.x, (x - KEY_MARK_ACROSS) - x0t) : plus(o.x, (x + KEY_MARK_ACROSS) - x0t);
    const Int16 py = keyUp ? minus(o.y, (y + KEY_MARK_ALONG) - y0t) : minus(o.y, (y - KEY_MARK_ALONG) - y0t);
    screen.putPixel(px, py, screen.maxColour());
  }
}

// The program lines, the title, the route numbers in one or two rows and
// both lengths, in the text column.
void drawTexts(const PlacementJob& job, GraphicsScreen& screen) {
  const Int16 n = job.chipCount;
  for (Int16 i = 0; i <= add16(n, 1); ++i) screen.drawText(TEXT_COLUMN, textRow(i), job.programLines[i]);
  screen.drawText(TEXT_COLUMN, textRow(add16(n, TITLE_ROW)), ROUTE_TITLE);
  for (Int16 i = 0; i <= n; ++i) {
    const Text number = formatInt(job.route[i], 2);
    const Int16 x = add16(TEXT_COLUMN, mul16(ROUTE_SPACING, i));
    if (x < ROUTE_ROW_END)
      screen.drawText(x, textRow(add16(n, ROUTE_ROW)), number);
    else
      screen.drawText(add16(TEXT_COLUMN, mul16(ROUTE_SPACING, sub16(i, ROUTE_ROW_LENGTH))),
                      textRow(add16(n, ROUTE_SECOND_ROW)), number);
  }
  const Int16 plannedRow = textRow(add16(n, PLANNED_LENGTH_ROW));
  screen.drawText(TEXT_COLUMN, plannedRow, PLANNED_LENGTH_LABEL);
  screen.drawText(add16(TEXT_COLUMN, PLANNED_LENGTH_OFFSET), plannedRow, formatReal(job.optimisedLength, 4, 0));
  const Int16 entryOrderRow = textRow(add16(n, ENTRY_ORDER_LENGTH_ROW));
  screen.drawText(TEXT_COLUMN, entryOrderRow, ENTRY_ORDER_LENGTH_LABEL);
  screen.drawText(add16(TEXT_COLUMN, ENTRY_ORDER_LENGTH_OFFSET), entryOrderRow, formatReal(job.entryOrderLength, 4, 0));
}

}  // namespace

void drawRoutePlot(const PlacementJob& job, GraphicsScreen& screen) {
  const PlotOrigin origin{ORIGIN_X, sub16(screen.maxY(), ORIGIN_MARGIN)};
  drawAxes(screen, origin);
  drawChips(job, screen, origin);
  drawTexts(job, screen);
}

}  // namespace chipplan
