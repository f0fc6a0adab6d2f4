#include "sheet/board_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "job/real.h"
#include "sheet/text_width.h"
#include "text/round_trip_text.h"

namespace chipplan {

namespace {

// The least extent in table units, so that chips at one place, in a row or
// in a column still get a drawing of some breadth.
constexpr double MIN_SPAN = 20;
constexpr double MIN_FRAME_HEIGHT = 40;
// A far point stands in this far inside the frame's edge; a far base hole
// farther when the far zero point must stand in beyond it.
constexpr double STAND_IN_INSET = 3;
constexpr double BASE_INSET_BEFORE_FAR_ZERO = 10;
constexpr double SHORTEST_STAND_IN_LEG = 5;
// Room between the ticks' numbers.
constexpr double TICK_GAP = 2;
constexpr double AXIS_NAME_ROOM = 4;

struct TableBox {
  double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;

  void take(const SitePoint& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // How far the point lies outside, along the farther axis.
  double distance(const SitePoint& p) const { return std::max({minX - p.x, p.x - maxX, minY - p.y, p.y - maxY, 0.0}); }
};

// The tick numbers of a step, 1, 2 or 5 times a power of ten: counted in
// whole steps so that no number drifts by summing.
struct Ticks {
  double factor;
  int power;

  double step() const { return power >= 0 ? factor * std::pow(10, power) : factor / std::pow(10, -power); }
  double at(double i) const {
    return power >= 0 ? i * factor * std::pow(10, power) : i * factor / std::pow(10, -power);
  }
};

// The widest tick number between from and to, in millimetres.
double widestNumber(const Ticks& ticks, double from, double to) {
  double widest = 0;
  for (double i = std::ceil(from / ticks.step()); i <= std::floor(to / ticks.step()); ++i)
    widest = std::max(widest, textWidth(roundTripText(plainZero(ticks.at(i))), TICK_NUMBER_SIZE, false));
  return widest;
}

// The smallest step whose numbers keep clear of each other on both axes.
Ticks ticksFor(const BoardView& view) {
  const double toX = view.upperRight().x;
  for (int power = -6;; ++power)
    for (const double factor : {1.0, 2.0, 5.0}) {
      const Ticks ticks{factor, power};
      const double apart = ticks.step() * view.scale;
      if (apart >= LINE_BOX * TICK_NUMBER_SIZE + TICK_GAP &&
          apart >= widestNumber(ticks, view.origin.x, toX) + TICK_GAP)
        return ticks;
    }
}

// From `from` towards `to`, the point where the line meets the frame's
// edge less the inset, or `from` itself when it already lies outside.
PagePoint onEdge(const BoardView& view, PagePoint from, double dx, double dy, double inset) {
  double reach = std::numeric_limits<double>::infinity();
  if (dx > 0) reach = std::min(reach, (view.frameWidth - inset - from.x) / dx);
  if (dx < 0) reach = std::min(reach, (inset - from.x) / dx);
  if (dy > 0) reach = std::min(reach, (view.frameHeight - inset - from.y) / dy);
  if (dy < 0) reach = std::min(reach, (inset - from.y) / dy);
  if (!std::isfinite(reach)) return from;
  reach = std::max(reach, 0.0);
  return {from.x + dx * reach, from.y + dy * reach};
}

}  // namespace

BoardView viewOf(std::span<const SitePoint> chips, const SitePoint& baseHole, double width, double maxHeight) {
  TableBox box;
  for (const SitePoint& chip : chips) box.take(chip);
  if (chips.empty()) box.take(baseHole);
  const double size = std::max({box.maxX - box.minX, box.maxY - box.minY, MIN_SPAN});
  BoardView view;
  view.baseHole = {baseHole, box.distance(baseHole) > size, {}};
  view.zeroPoint = {{0, 0}, box.distance({0, 0}) > size, {}};
  const SitePoint chipsCentre{box.minX / 2 + box.maxX / 2, box.minY / 2 + box.maxY / 2};
  TableBox extent = box;
  for (const ViewedPoint* point : {&view.baseHole, &view.zeroPoint})
    if (!point->far) extent.take(point->at);
  // A far zero point stands in beyond a far base hole: room for both.
  const bool bothFar = view.baseHole.far && view.zeroPoint.far;
  const double padding = FRAME_PADDING + (bothFar ? BASE_INSET_BEFORE_FAR_ZERO : 0);
  const double spanX = std::max(extent.maxX - extent.minX, MIN_SPAN);
  const double spanY = std::max(extent.maxY - extent.minY, MIN_SPAN);
  const SitePoint centre{extent.minX / 2 + extent.maxX / 2, extent.minY / 2 + extent.maxY / 2};

  // The margins hold the ticks' numbers, which depend on the scale, which
  // depends on the margins: a few rounds settle them.
  view.marginLeft = 10;
  view.marginRight = AXIS_NAME_ROOM;
  view.marginTop = AXIS_NAME_ROOM;
  view.marginBottom = TICK_LENGTH + 1 + LINE_BOX * TICK_NUMBER_SIZE + 0.6;
  Ticks ticks{1, 0};
  for (int round = 0; round < 3; ++round) {
    view.frameWidth = width - view.marginLeft - view.marginRight;
    const double tallest = maxHeight - view.marginTop - view.marginBottom;
    view.scale = std::min((view.frameWidth - 2 * padding) / spanX, (tallest - 2 * padding) / spanY);
    view.frameHeight = std::clamp(spanY * view.scale + 2 * padding, MIN_FRAME_HEIGHT, tallest);
    view.origin = {centre.x - view.frameWidth / 2 / view.scale, centre.y - view.frameHeight / 2 / view.scale};
    ticks = ticksFor(view);
    const SitePoint corner = view.upperRight();
    view.marginLeft = widestNumber(ticks, view.origin.y, corner.y) + TICK_LENGTH + 1;
    const double lastX = std::floor(corner.x / ticks.step());
    const double hanging = textWidth(roundTripText(plainZero(ticks.at(lastX))), TICK_NUMBER_SIZE, false) / 2 -
                           (corner.x - ticks.at(lastX)) * view.scale;
    view.marginRight = std::max(AXIS_NAME_ROOM, hanging + 0.5);
  }
  const auto ticksBetween = [&ticks](double from, double to) {
    std::vector<double> at;
    for (double i = std::ceil(from / ticks.step()); i <= std::floor(to / ticks.step()); ++i) at.push_back(ticks.at(i));
    return at;
  };
  const SitePoint corner = view.upperRight();
  view.ticksX = ticksBetween(view.origin.x, corner.x);
  view.ticksY = ticksBetween(view.origin.y, corner.y);

  view.baseHole.drawn = view.page(baseHole);
  if (view.baseHole.far) {
    const PagePoint from = view.page(chipsCentre);
    view.baseHole.drawn = onEdge(view, from, baseHole.x - chipsCentre.x, baseHole.y - chipsCentre.y,
                                 bothFar ? BASE_INSET_BEFORE_FAR_ZERO : STAND_IN_INSET);
  }
  view.zeroPoint.drawn = view.page({0, 0});
  if (view.zeroPoint.far) {
    const PagePoint from = view.baseHole.drawn;
    const double dx = -baseHole.x, dy = -baseHole.y;
    PagePoint at = onEdge(view, from, dx, dy, STAND_IN_INSET);
    const double length = std::hypot(at.x - from.x, at.y - from.y);
    if (length < SHORTEST_STAND_IN_LEG && std::hypot(dx, dy) > 0) {
      const double stretch = SHORTEST_STAND_IN_LEG / std::hypot(dx, dy);
      at = {from.x + dx * stretch, from.y + dy * stretch};
    }
    view.zeroPoint.drawn = at;
  }
  return view;
}

}  // namespace chipplan
