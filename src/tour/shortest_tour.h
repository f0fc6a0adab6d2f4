// The shortest table travel: the closed tour from the base hole through
// every chip and back, under the Chebyshev distance, found and proved.
//
// Measure. Every coordinate is rounded to the nearest millionth of a unit
// (halves away from zero); a leg is the travelDistance of its two rounded
// points, a whole number of millionths, and a tour's length is the exact
// sum of its legs; `length` is that sum divided by 10^6. For coordinates
// with at most six decimals, integers included, this is the exact length of
// the coordinates as entered, so tours that are equally long in decimals
// compare equal whatever the binary rounding of their coordinates; beyond
// six decimals a leg is off by at most a millionth. Chips are to lie within
// +-10^4 (the dialogue keeps them within 0..250); the base hole may lie
// anywhere, and orders are compared exactly however far out it lies: the
// order is the one exact arithmetic on the entered values gives. Only
// `length` is then as exact as a double of that size can be.
//
// Ties. Among all orders of least length the one chosen is the smallest in
// lexicographic order of chip numbers: the smaller first chip, then the
// smaller second chip, and so on. Since a tour and its reverse are equally
// long, this also fixes the direction.
#pragma once

#include <span>
#include <vector>

#include "job/placement_job.h"

namespace chipplan {

struct ShortestTour {
  std::vector<int> order;  // chip numbers 1..N in visiting order
  double length = 0;       // the table travel of `order`
  bool proved = false;     // false when the work budget ran out first
  long work = 0;           // what the method used (see SHORTEST_TOUR_BUDGET)
};

// Work of the search, counted in search nodes and bound evaluations (one
// 1-tree each), not in time, so a job ends the same on every machine: a
// safety net some forty times what the hardest benchmark board of 30 chips
// needs (bench/README.md), spent in about a second at worst. Boards
// whose chips lie on one line of the metric need no search; their work is
// the ways on weighed, fewer than (N + 1)^2.
inline constexpr long SHORTEST_TOUR_BUDGET = 400000;

// Up to this many chips the tour comes from a table over all subsets of
// chips, which needs no budget; above it from a formula when the chips lie
// on one line of the metric, otherwise from the search.
inline constexpr int TABLE_CHIP_LIMIT = 12;

// Table travel of base hole -> chips in `order` (numbers 1..N) -> base hole.
double tableTravel(const SitePoint& baseHole, std::span<const SitePoint> chips, std::span<const int> order);

// The shortest tour of the chips (chip k is chips[k - 1]) from the base hole.
ShortestTour findShortestTour(const SitePoint& baseHole, std::span<const SitePoint> chips,
                              long workBudget = SHORTEST_TOUR_BUDGET);

// The branch and bound with 1-tree bounds behind findShortestTour, for any
// number of chips and any base hole, so that the tests can hold it to the
// subset table on small boards.
ShortestTour shortestTourBySearch(const SitePoint& baseHole, std::span<const SitePoint> chips, long workBudget);

}  // namespace chipplan
