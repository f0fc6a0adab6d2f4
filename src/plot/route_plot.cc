#include "plot/route_plot.h"

#include "text/cp866.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr std::string_view GRAPHICS_ERROR = "Graphics error:";
constexpr std::string_view ROUTE_TITLE = "Оптимизированный путь координатного стола: "_cp866;
constexpr std::string_view PLANNED_LENGTH_LABEL = "Длина пути : "_cp866;
constexpr std::string_view ENTRY_ORDER_LENGTH_LABEL = "Длина исходного пути : "_cp866;

constexpr Int16 ORIGIN_X = 20;
constexpr Int16 ORIGIN_MARGIN = 20;
constexpr Int16 AXIS_LENGTH = 250;
constexpr Int16 TEXT_COLUMN = 300;
constexpr Int16 TEXT_TOP = 100;
constexpr Int16 ROW_HEIGHT = 10;
constexpr Int16 ROUTE_SPACING = 20;
constexpr Int16 ROUTE_ROW_END = 600;
constexpr Int16 ROUTE_ROW_LENGTH = 15;

// origin + T(offset) in 32 bits, then stored into a screen coordinate.
Int16 plus(Int16 origin, double offset) { return narrowTo16(add32(origin, truncateTo32(offset))); }
Int16 minus(Int16 origin, double offset) { return narrowTo16(sub32(origin, truncateTo32(offset))); }

Int16 textRow(Int16 row) { return add16(TEXT_TOP, mul16(ROW_HEIGHT, row)); }

}  // namespace

bool drawRoutePlot(const PlacementJob& job, GraphicsScreen& screen, ExternalProgram& programs, Console& console) {
  const Int16 status = screen.open();
  if (status != 0) {
    console.write(GRAPHICS_ERROR);
    console.write(screen.errorMessage(status));
    console.write("\n");
    return false;
  }
  programs.startExternalProgram(EXTERNAL_PROGRAM_FILE);

  const Int16 ox = ORIGIN_X;
  const Int16 oy = sub16(screen.maxY(), ORIGIN_MARGIN);
  screen.drawLine(ox, oy, add16(ox, AXIS_LENGTH), oy);
  screen.drawLine(ox, oy, ox, sub16(oy, AXIS_LENGTH));
  screen.drawText(sub16(ox, 5), add16(oy, 5), "0");
  screen.drawText(add16(ox, 240), add16(oy, 5), "250");
  screen.drawText(sub16(ox, 20), sub16(oy, AXIS_LENGTH), "250");

  // The base hole lies on the plot origin, one table unit to a pixel.
  const Int16 x0t = narrowTo16(truncateTo32(job.sites[0].x));
  const Int16 y0t = narrowTo16(truncateTo32(job.sites[0].y));

  const Int16 n = job.chipCount;
  for (Int16 d = 1; d <= n; ++d) {
    const double x = job.sites[d].x;
    const double y = job.sites[d].y;
    // Each corner is truncated as a whole; the 3 of x1 comes after it.
    const Int16 x1 = narrowTo16(sub32(add32(ox, truncateTo32(x - x0t)), 3));
    const Int16 y1 = minus(oy, (y - y0t) - 5);
    const Int16 x2 = plus(ox, (x + 3) - x0t);
    const Int16 y2 = minus(oy, (y + 5) - y0t);
    screen.drawRectangle(x1, y1, x2, y2);

    // The key mark: up and left for key up, down and right for key down.
    const bool keyUp = job.setups[d].keyFlag == 0;
    const Int16 px = keyUp ? plus(ox, (x - 1) - x0t) : plus(ox, (x + 1) - x0t);
    const Int16 py = keyUp ? minus(oy, (y + 3) - y0t) : minus(oy, (y - 3) - y0t);
    screen.putPixel(px, py, screen.maxColour());
  }

  for (Int16 i = 0; i <= add16(n, 1); ++i) screen.drawText(TEXT_COLUMN, textRow(i), job.programLines[i]);
  screen.drawText(TEXT_COLUMN, textRow(add16(n, 3)), ROUTE_TITLE);
  for (Int16 i = 0; i <= n; ++i) {
    const Text number = formatInt(job.route[i], 2);
    const Int16 x = add16(TEXT_COLUMN, mul16(ROUTE_SPACING, i));
    if (x < ROUTE_ROW_END)
      screen.drawText(x, textRow(add16(n, 5)), number);
    else
      screen.drawText(add16(TEXT_COLUMN, mul16(ROUTE_SPACING, sub16(i, ROUTE_ROW_LENGTH))), textRow(add16(n, 6)),
                      number);
  }
  const Int16 plannedRow = textRow(add16(n, 8));
  screen.drawText(TEXT_COLUMN, plannedRow, PLANNED_LENGTH_LABEL);
  screen.drawText(add16(TEXT_COLUMN, 95), plannedRow, formatReal(job.optimisedLength, 4, 0));
  const Int16 entryOrderRow = textRow(add16(n, 10));
  screen.drawText(TEXT_COLUMN, entryOrderRow, ENTRY_ORDER_LENGTH_LABEL);
  screen.drawText(add16(TEXT_COLUMN, 195), entryOrderRow, formatReal(job.entryOrderLength, 4, 0));
  return true;
}

}  // namespace chipplan
