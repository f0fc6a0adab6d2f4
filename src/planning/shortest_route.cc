#include "planning/shortest_route.h"

#include <vector>

#include "job/real.h"
#include "planning/route_planner.h"
#include "planning/travel.h"
#include "text/cp866.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr std::string_view NOT_PROVED = "Поиск прерван: путь стола может быть не кратчайшим из возможных."_cp866;

}  // namespace

void planShortestRoute(PlacementJob& job, Console& console, long workBudget) {
  const Int16 n = job.chipCount;
  std::vector<SitePoint> chips;
  for (Int16 k = 1; k <= n; ++k) chips.push_back(job.sites[k]);
  const ShortestTour tour = findShortestTour(job.sites[0], chips, workBudget);

  Text line(ROUTE_HEADING);
  line += "\n";
  job.optimisedLength = 0;
  Int16 current = 0;
  for (Int16 step = 1; step <= n; ++step) {
    const Int16 chip = narrowTo16(tour.order[static_cast<std::size_t>(step - 1)]);
    job.route[step] = chip;
    job.optimisedLength += travelDistance(job.planPoints[current], job.planPoints[chip]);
    line += formatInt(chip, 4);
    current = chip;
  }
  line += "\n";
  if (!tour.proved) {
    line += NOT_PROVED;
    line += "\n";
  }
  console.write(line);
  job.tableTravelLength = checkedReal(tour.length);
}

}  // namespace chipplan
