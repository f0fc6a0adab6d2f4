#include "planning/tour_costs.h"

#include <cmath>
#include <numeric>

#include "planning/travel.h"

namespace chipplan::detail {

namespace {

SitePoint inUnits(const SitePoint& p) {
  return {std::round(p.x * UNITS_PER_LENGTH), std::round(p.y * UNITS_PER_LENGTH)};
}

}  // namespace

Units legUnits(const SitePoint& a, const SitePoint& b) {
  return static_cast<Units>(travelDistance(inUnits(a), inUnits(b)));
}

Costs boardCosts(const SitePoint& baseHole, std::span<const SitePoint> chips) {
  const int n = static_cast<int>(chips.size());
  const auto point = [&](int k) { return k == 0 ? baseHole : chips[static_cast<std::size_t>(k - 1)]; };
  Costs costs(n + 1);
  for (int i = 0; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) costs.set(i, j, legUnits(point(i), point(j)));
  return costs;
}

Units lengthQuantum(const Costs& costs) {
  Units quantum = 0;
  for (int i = 0; i < costs.size(); ++i)
    for (int j = i + 1; j < costs.size(); ++j) quantum = std::gcd(quantum, costs(i, j));
  return quantum == 0 ? 1 : quantum;
}

Units tourCost(const Costs& costs, const std::vector<int>& tour) {
  Units sum = 0;
  for (std::size_t k = 0; k < tour.size(); ++k) sum += costs(tour[k], tour[(k + 1) % tour.size()]);
  return sum;
}

}  // namespace chipplan::detail
