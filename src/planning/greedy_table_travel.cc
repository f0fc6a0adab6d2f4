#include "planning/greedy_table_travel.h"

#include "job/real.h"
#include "planning/route_planner.h"
#include "planning/travel.h"

namespace chipplan {

void measureGreedyTableTravel(PlacementJob& job) {
  PlacementJob greedy = job;
  planRoute(greedy);
  // Route entry 0 is the base hole, where the table starts and ends.
  greedy.route[0] = 0;
  double travel = 0;
  for (Int16 step = 1; step <= greedy.chipCount; ++step)
    travel +=
        travelDistance(greedy.sites[greedy.route[static_cast<Int16>(step - 1)]], greedy.sites[greedy.route[step]]);
  travel += travelDistance(greedy.sites[greedy.route[greedy.chipCount]], greedy.sites[0]);
  for (Int16 step = 1; step <= greedy.chipCount; ++step) job.greedyRoute[step] = greedy.route[step];
  job.greedyTableTravelLength = checkedReal(travel);
}

}  // namespace chipplan
