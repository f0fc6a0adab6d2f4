#include "tour/far_base_hole.h"

#include <algorithm>
#include <cmath>

namespace chipplan::detail {

namespace {

// Coordinates up to this are taken in whole millionths.
constexpr double WIDE_REACH = 0x1p100;

// One axis of the base hole against the chips' extent [low, high] on it.
struct Axis {
  int side = 0;          // +1 beyond high, -1 beyond low, 0 within
  double far = 0;        // side * coordinate, the part that grows with the excess
  WideUnits edge = 0;    // side * (the nearer end of the extent), in millionths
  WideUnits excess = 0;  // far - edge in millionths, when within WIDE_REACH
};

Axis axis(double coordinate, Units low, Units high) {
  const bool wide = std::fabs(coordinate) < WIDE_REACH;
  const WideUnits units = wide ? millionthsOf(coordinate) : 0;
  Axis a;
  if (wide ? units > high : coordinate > 0) {
    a = {1, coordinate, high, units - high};
  } else if (wide ? units < low : coordinate < 0) {
    a = {-1, -coordinate, -WideUnits{low}, low - units};
  }
  return a;
}

// excess(x) - excess(y), held to [-bound, bound]: exact below WIDE_REACH;
// beyond it equal far parts leave the difference of the edges, and unequal
// ones a difference beyond any bound.
WideUnits excessDifference(const Axis& x, const Axis& y, bool wide, WideUnits bound) {
  WideUnits difference = 0;
  if (wide) {
    difference = x.excess - y.excess;
  } else if (x.side == 0 || y.side == 0) {
    difference = x.side == 0 ? -bound : bound;
  } else if (x.far == y.far) {
    difference = y.edge - x.edge;
  } else {
    difference = x.far > y.far ? bound : -bound;
  }
  return std::clamp(difference, -bound, bound);
}

}  // namespace

NearerBase nearerBase(const SitePoint& base, std::span<const SitePoint> chips) {
  // Without chips the tour stays at the base hole, wherever it is.
  if (chips.empty()) return {};
  if (std::fabs(base.x) <= FAR_BASE_HOLE && std::fabs(base.y) <= FAR_BASE_HOLE) return {inUnits(base)};
  UnitPoint low = inUnits(chips[0]);
  UnitPoint high = low;
  for (const SitePoint& chip : chips) {
    const UnitPoint p = inUnits(chip);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  const Axis x = axis(base.x, low.x, high.x);
  const Axis y = axis(base.y, low.y, high.y);
  const bool wide = std::fabs(base.x) < WIDE_REACH && std::fabs(base.y) < WIDE_REACH;
  // Both axes move in together until one reaches the box; the other then
  // moves on alone until its excess is the first one's width across.
  const WideUnits width = high.x - low.x, height = high.y - low.y;
  const WideUnits difference = excessDifference(x, y, wide, std::max(width, height) + 1);
  const WideUnits keptX = std::clamp<WideUnits>(difference, 0, height);
  const WideUnits keptY = std::clamp<WideUnits>(-difference, 0, width);
  // An axis within the box keeps its coordinate, which is then small.
  const auto placed = [](const Axis& a, double coordinate, WideUnits kept) {
    return static_cast<Units>(a.side == 0 ? millionthsOf(coordinate) : a.side * (a.edge + kept));
  };
  const UnitPoint nearer{placed(x, base.x, keptX), placed(y, base.y, keptY)};
  // Every leg shrinks by the larger excess less what is kept of it.
  double shift = 0;
  if (wide) {
    shift = static_cast<double>(std::max(x.excess, y.excess) - keptX - keptY) / UNITS_PER_LENGTH;
  } else {
    const auto excessLength = [](const Axis& a) {
      return a.side == 0 ? 0.0 : a.far - static_cast<double>(a.edge) / UNITS_PER_LENGTH;
    };
    shift = std::max(excessLength(x), excessLength(y)) - static_cast<double>(keptX + keptY) / UNITS_PER_LENGTH;
  }
  return {nearer, shift};
}

}  // namespace chipplan::detail
