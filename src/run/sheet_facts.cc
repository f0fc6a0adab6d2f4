#include "run/sheet_facts.h"

#include <vector>

#include "planning/route_planner.h"
#include "planning/shortest_tour.h"

namespace chipplan {

SheetFacts sheetFacts(const RunOptions& options, std::int64_t runTime) {
  SheetFacts facts;
  facts.runTime = runTime;
  facts.version = CHIPPLAN_VERSION;
  facts.routeMethod = options.route == RouteChoice::SHORTEST ? "shortest" : "greedy";
  return facts;
}

GreedyComparison greedyComparison(const PlacementJob& job) {
  PlacementJob greedy = job;
  planRoute(greedy);
  GreedyComparison comparison;
  std::vector<SitePoint> chips;
  std::vector<int> order;
  for (Int16 k = 1; k <= job.chipCount; ++k) {
    chips.push_back(job.sites[k]);
    order.push_back(greedy.route[k]);
    comparison.route.push_back(greedy.route[k]);
  }
  comparison.tableTravel = tableTravel(job.sites[0], chips, order);
  return comparison;
}

}  // namespace chipplan
