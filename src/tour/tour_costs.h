// The measure the tour solver counts in: whole millionths of a unit, so that
// every comparison of lengths is exact.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "job/placement_job.h"

namespace chipplan::detail {

using Units = std::int64_t;
// Wide enough for a coordinate of up to 2^100 in millionths.
__extension__ typedef __int128 WideUnits;

inline constexpr double UNITS_PER_LENGTH = 1e6;

// The nearest whole number of millionths to v, halves away from zero,
// computed from v's binary digits without rounding on the way; |v| < 2^100.
WideUnits millionthsOf(double v);

// A point in whole millionths; chips and a base hole near them (within
// +-10^12) fit.
struct UnitPoint {
  Units x = 0;
  Units y = 0;
};

UnitPoint inUnits(const SitePoint& p);

// The Chebyshev leg between two points in millionths: a whole number, so legs
// keep the triangle inequality and add up exactly.
inline Units legUnits(const UnitPoint& a, const UnitPoint& b) {
  const Units dx = a.x > b.x ? a.x - b.x : b.x - a.x;
  const Units dy = a.y > b.y ? a.y - b.y : b.y - a.y;
  return dx > dy ? dx : dy;
}

// Symmetric costs between nodes 0..size-1.
class Costs {
 public:
  explicit Costs(int size) : size_(size), cost_(static_cast<std::size_t>(size * size)) {}
  int size() const { return size_; }
  Units operator()(int i, int j) const { return cost_[index(i, j)]; }
  const Units* row(int i) const { return &cost_[index(i, 0)]; }
  void set(int i, int j, Units cost) {
    cost_[index(i, j)] = cost;
    cost_[index(j, i)] = cost;
  }

 private:
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(i * size_ + j); }
  int size_;
  std::vector<Units> cost_;
};

// Node 0 is the base hole, node k chip k.
Costs boardCosts(const UnitPoint& baseHole, std::span<const SitePoint> chips);

// The lengths a tour of the costs can have, or a few more: every tour has
// two legs at node 0 and the others away from it, so its length is
// costs(0, a) + costs(0, b) for some a and b plus a multiple of the greatest
// common divisor of the legs away from node 0. A bound below a limit with no
// such length between the two rules out every tour below the limit. When
// only the base hole is measured to six decimals, say, the lengths of a
// board in whole units lie a few millionths off whole units, so a bound
// rounded up to them closes what a bound rounded up to millionths cannot.
class LengthGrid {
 public:
  explicit LengthGrid(const Costs& costs);

  // The greatest length on the grid below `limit`.
  Units highestBelow(Units limit) const;

 private:
  Units step_ = 1;
  std::vector<Units> offsets_;  // the distinct remainders modulo step_, at least one
};

// `tour` lists nodes from 0 and closes back to 0.
Units tourCost(const Costs& costs, const std::vector<int>& tour);

}  // namespace chipplan::detail
