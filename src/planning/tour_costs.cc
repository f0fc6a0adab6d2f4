/*
 * Turns board coordinates into whole millionths, fills a symmetric cost matrix from them, and
 * derives from that matrix the common divisor of its legs and the length of a closed tour.
 */
#include "planning/tour_costs.h"

#include <cmath>
#include <numeric>

namespace chipplan::detail {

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
    // Adding half the divisor before the shift rounds ties up; the sign returns afterwards, so
    // they go away from zero: 0.0078125 gives 7813, -0.0078125 gives -7813.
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
  // The diagonal keeps its initial zeros, since the loops set pairs with i < j only.
  Costs costs(n + 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j)
      costs.set(static_cast<int>(i), static_cast<int>(j), legUnits(points[i], points[j]));
  return costs;
}

Units lengthQuantum(const Costs& costs) {
  Units quantum = 0;
  for (int i = 0; i < costs.size(); ++i)
    for (int j = i + 1; j < costs.size(); ++j) quantum = std::gcd(quantum, costs(i, j));
  // Zero means no pair has a nonzero cost; 1 keeps the result usable as a divisor.
  return quantum == 0 ? 1 : quantum;
}

Units tourCost(const Costs& costs, const std::vector<int>& tour) {
  Units sum = 0;
  // The modulo adds the leg from the last node back to the first.
  for (std::size_t k = 0; k < tour.size(); ++k) sum += costs(tour[k], tour[(k + 1) % tour.size()]);
  return sum;
}

}  // namespace chipplan::detail
