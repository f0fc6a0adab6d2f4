#include "planning/greedy_table_travel.h"

#include <cmath>
#include <vector>

#include "job/real.h"
#include "planning/route_planner.h"
#include "tour/shortest_tour.h"

namespace chipplan {

void measureGreedyTableTravel(PlacementJob& job) {
  PlacementJob greedy = job;
  planRoute(greedy);
  std::vector<SitePoint> chips;
  std::vector<int> order;
  for (Int16 step = 1; step <= job.chipCount; ++step) {
    chips.push_back(job.sites[step]);
    order.push_back(greedy.route[step]);
    job.greedyRoute[step] = greedy.route[step];
  }
  // Measured as the shortest tour is, in whole millionths: the same route
  // then has the same length, and the saving shown is exactly 0.
  const double travel = tableTravel(job.sites[0], chips, order);
  if (std::fabs(travel) <= REAL_MAX) job.greedyTableTravelLength = plainZero(travel);
}

}  // namespace chipplan
