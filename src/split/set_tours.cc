/*
 * Solves each set of chips once and keeps its tour, with the length summed again from the board's
 * whole-unit legs. The solver gets the entered base hole, while those legs start from the moved
 * one.
 */
#include "split/set_tours.h"

namespace chipplan {

BoardMeasure::BoardMeasure(const SitePoint& baseHole, std::span<const SitePoint> chips)
    : nearer(detail::nearerBase(baseHole, chips)), costs(detail::boardCosts(nearer.base, chips)) {
  points.push_back(nearer.base);
  for (const SitePoint& chip : chips) points.push_back(detail::inUnits(chip));
}

double BoardMeasure::travelOf(detail::Units units, int tours) const {
  return static_cast<double>(units) / detail::UNITS_PER_LENGTH + 2 * tours * nearer.shift;
}

const SetTour& SetTours::of(const std::vector<int>& set) {
  const auto known = known_.find(set);
  if (known != known_.end()) return known->second;
  std::vector<SitePoint> chips;
  chips.reserve(set.size());
  for (const int chip : set) chips.push_back(chips_[static_cast<std::size_t>(chip)]);
  const ShortestTour tour = findShortestTour(baseHole_, chips);
  SetTour found;
  found.travel = tour.length;
  found.proved = tour.proved;
  int at = 0;
  for (const int k : tour.order) {
    // The solver's order counts the set's chips from 1, so k - 1 indexes the set.
    const int chip = set[static_cast<std::size_t>(k - 1)];
    found.order.push_back(chip);
    found.units += measure_.leg(at, chip + 1);
    at = chip + 1;
  }
  if (!set.empty()) found.units += measure_.leg(at, 0);
  // A std::map never moves its entries, so references given out earlier stay valid.
  return known_.emplace(set, std::move(found)).first->second;
}

}  // namespace chipplan
