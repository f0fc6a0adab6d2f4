// The shortest tours of sets of one board's chips, each set solved once.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "job/placement_job.h"
#include "tour/far_base_hole.h"
#include "tour/shortest_tour.h"
#include "tour/tour_costs.h"

namespace chipplan {

// Chips are named by their index into the board, from 0.
struct SetTour {
  std::vector<int> order;   // the chips in visiting order
  detail::Units units = 0;  // its length in the board's units (see BoardMeasure)
  double travel = 0;        // its table travel, as findShortestTour gives it
  bool proved = true;
};

// The board's legs in whole millionths, from a base hole moved in as the
// solver moves it for the whole board: every leg from the base hole is the
// entered one less `shift`, so a set of chips has the same shortest orders in
// these units as on the table, and its travel is units / 10^6 + 2·shift.
struct BoardMeasure {
  BoardMeasure(const SitePoint& baseHole, std::span<const SitePoint> chips);

  int chipCount() const { return costs.size() - 1; }
  // Node 0 is the base hole, node i + 1 chip i.
  detail::Units leg(int from, int to) const { return costs(from, to); }
  double travelOf(detail::Units units, int tours) const;

  detail::NearerBase nearer;
  std::vector<detail::UnitPoint> points;  // node 0 the moved base hole, node i + 1 chip i
  detail::Costs costs;
};

class SetTours {
 public:
  SetTours(const SitePoint& baseHole, std::span<const SitePoint> chips, const BoardMeasure& measure)
      : baseHole_(baseHole), chips_(chips), measure_(measure) {}

  // The shortest tour of `set` (chip indices in ascending order), by the
  // solver with its own work budget, so the travel is the one --route=shortest
  // gives for a job of these chips in this order.
  const SetTour& of(const std::vector<int>& set);
  // How many sets have been solved.
  long solved() const { return static_cast<long>(known_.size()); }

 private:
  SitePoint baseHole_;
  std::span<const SitePoint> chips_;
  const BoardMeasure& measure_;
  std::map<std::vector<int>, SetTour> known_;
};

}  // namespace chipplan
