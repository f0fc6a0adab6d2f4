/*
 * Rounds coordinates to whole millionths, tabulates the legs between the rounded points, and sums
 * or bounds tour lengths from that table. Rounding comes before distances are taken, so all later
 * arithmetic is on integers. A LengthGrid reads the costs once, when built, and keeps only a step
 * and remainders for highestBelow.
 */
#include "tour/tour_costs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace chipplan::detail {

namespace {

constexpr std::size_t MOST_OFFSETS = 16;

}  // namespace

WideUnits millionthsOf(double v) {
  // |v| = mantissa * 2^shift exactly, the mantissa a whole number below 2^53.
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(v), &exponent);
  const auto mantissa = static_cast<WideUnits>(std::ldexp(fraction, 53));
  const int shift = exponent - 53;
  const WideUnits scaled = mantissa * 1000000;
  WideUnits units = 0;
  if (shift >= 0) {
    units = scaled << shift;
  } else if (shift > -80) {  // scaled is below 2^73: from 2^-80 on, nothing is left
    // Adding half the divisor before the shift rounds halves up, and the sign returns only
    // afterwards: 0.0078125 is 7812.5 millionths and gives 7813, its negative -7813.
    units = (scaled + (WideUnits{1} << (-shift - 1))) >> -shift;
  }
  return v < 0 ? -units : units;
}

UnitPoint inUnits(const SitePoint& p) {
  return {static_cast<Units>(millionthsOf(p.x)), static_cast<Units>(millionthsOf(p.y))};
}

Costs boardCosts(const UnitPoint& baseHole, std::span<const SitePoint> chips) {
  const int n = static_cast<int>(chips.size());
  std::vector<UnitPoint> points{baseHole};
  for (const SitePoint& chip : chips) points.push_back(inUnits(chip));
  Costs costs(n + 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j)
      costs.set(static_cast<int>(i), static_cast<int>(j), legUnits(points[i], points[j]));
  return costs;
}

LengthGrid::LengthGrid(const Costs& costs) {
  Units away = 0;
  for (int i = 1; i < costs.size(); ++i)
    for (int j = i + 1; j < costs.size(); ++j) away = std::gcd(away, costs(i, j));
  Units all = away;
  for (int j = 1; j < costs.size(); ++j) all = std::gcd(all, costs(0, j));
  step_ = all == 0 ? 1 : all;
  offsets_ = {0};
  // A zero divisor would break the modulo below, and when away equals step_ the legs at node 0 are
  // multiples of it too, so the one offset 0 already covers them.
  if (away == 0 || away == step_) return;
  // Many offsets would cost more to look through than they gain.
  std::vector<Units> offsets;
  for (int a = 1; a < costs.size(); ++a)
    for (int b = a + 1; b < costs.size(); ++b) offsets.push_back((costs(0, a) + costs(0, b)) % away);
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  // Leaving before step_ changes keeps the coarser pair, the divisor of all legs with offset 0,
  // which still covers each tour length.
  if (offsets.size() > MOST_OFFSETS) return;
  step_ = away;
  offsets_ = std::move(offsets);
}

Units LengthGrid::highestBelow(Units limit) const {
  Units highest = std::numeric_limits<Units>::min();
  for (const Units offset : offsets_) {
    // The distance from limit - 1 down to the nearest value with this remainder: for limit 25,
    // step 10 and offset 3 it is 1, giving 23. The remainder is negative when offset exceeds limit
    // - 1, hence the correction.
    Units below = (limit - 1 - offset) % step_;
    if (below < 0) below += step_;
    highest = std::max(highest, limit - 1 - below);
  }
  return highest;
}

Units tourCost(const Costs& costs, const std::vector<int>& tour) {
  Units sum = 0;
  for (std::size_t k = 0; k < tour.size(); ++k) sum += costs(tour[k], tour[(k + 1) % tour.size()]);
  return sum;
}

}  // namespace chipplan::detail
