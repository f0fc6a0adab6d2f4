// What part of the table a board's drawing shows, and how large: drawn to
// the chips, so that a small board is drawn large and a big one fits the
// printed page. Sizes on the page are in millimetres, y upwards.
#pragma once

#include <span>
#include <vector>

#include "job/placement_job.h"
#include "sheet/label_placement.h"

namespace chipplan {

// A point the route starts or ends at: drawn where it is when it lies near
// the chips, else at the frame's edge in its direction.
struct ViewedPoint {
  SitePoint at;      // where it lies on the table
  bool far = false;  // drawn at the edge, in stand-in
  PagePoint drawn;   // where it is drawn
};

struct BoardView {
  double scale = 1;  // millimetres of the page per table unit
  SitePoint origin;  // the table point at the frame's lower left corner
  double frameWidth = 0, frameHeight = 0;
  // Room around the frame for the ticks' numbers and the axes' names.
  double marginLeft = 0, marginBottom = 0, marginRight = 0, marginTop = 0;
  // Where the ticks are, in table units, each a whole number of steps.
  std::vector<double> ticksX, ticksY;
  ViewedPoint baseHole;
  ViewedPoint zeroPoint;  // the table's zero point, where the approach starts

  PagePoint page(const SitePoint& p) const { return {(p.x - origin.x) * scale, (p.y - origin.y) * scale}; }
  SitePoint table(const PagePoint& p) const { return {origin.x + p.x / scale, origin.y + p.y / scale}; }
  // The table point at the frame's upper right corner.
  SitePoint upperRight() const { return table({frameWidth, frameHeight}); }
  double width() const { return marginLeft + frameWidth + marginRight; }
  double height() const { return marginBottom + frameHeight + marginTop; }
  PageBox frame() const { return {0, 0, frameWidth, frameHeight}; }
};

// The printed drawing's width, and the height it may take at most.
inline constexpr double DRAWING_WIDTH = 110;
inline constexpr double DRAWING_MAX_HEIGHT = 112;
// Room inside the frame around the chips, for their labels.
inline constexpr double FRAME_PADDING = 8;
// The ticks on the frame's edges, and the size of their numbers.
inline constexpr double TICK_LENGTH = 1.2;
inline constexpr double TICK_NUMBER_SIZE = 1.9;

// The view of chips and a base hole: the extent of the chips, and of the
// base hole and the zero point where they lie no farther from the chips'
// box than the box's own size; drawn as large as fits width by maxHeight
// with FRAME_PADDING around it, centred in the frame. A
// far base hole stands in at the frame's edge on the line from the chips'
// centre towards it, a far zero point on the line from where the base hole
// is drawn towards it: the approach keeps its direction.
BoardView viewOf(std::span<const SitePoint> chips, const SitePoint& baseHole, double width = DRAWING_WIDTH,
                 double maxHeight = DRAWING_MAX_HEIGHT);

}  // namespace chipplan
