// The greedy planner's route for a board of chips, as a run plans it: from
// the origin, by measureTravel and planRoute.
#pragma once

#include <span>
#include <vector>

#include "planning/route_planner.h"
#include "planning/travel.h"

namespace chipplan::support {

inline std::vector<int> greedyRoute(std::span<const SitePoint> chips) {
  PlacementJob job;
  job.chipCount = static_cast<Int16>(chips.size());
  for (int k = 1; k <= job.chipCount; ++k) job.sites[k] = chips[static_cast<std::size_t>(k - 1)];
  measureTravel(job);
  planRoute(job);
  std::vector<int> route;
  for (int step = 1; step <= job.chipCount; ++step) route.push_back(job.route[step]);
  return route;
}

}  // namespace chipplan::support
