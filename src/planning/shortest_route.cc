#include "planning/shortest_route.h"

#include <cmath>
#include <vector>

#include "job/real.h"
#include "planning/travel.h"

namespace chipplan {

TourProof planShortestRoute(PlacementJob& job, long workBudget) {
  const Int16 n = job.chipCount;
  std::vector<SitePoint> chips;
  for (Int16 k = 1; k <= n; ++k) chips.push_back(job.sites[k]);
  const ShortestTour tour = findShortestTour(job.sites[0], chips, workBudget);

  job.optimisedLength = 0;
  Int16 current = 0;
  for (Int16 step = 1; step <= n; ++step) {
    const Int16 chip = narrowTo16(tour.order[static_cast<std::size_t>(step - 1)]);
    job.route[step] = chip;
    job.optimisedLength += travelDistance(job.planPoints[current], job.planPoints[chip]);
    current = chip;
  }
  // A base hole so far off that the travel there and back is beyond the
  // reals has no length to show; the run goes on as the greedy route's.
  if (std::fabs(tour.length) <= REAL_MAX) job.tableTravelLength = plainZero(tour.length);
  return tour.proved ? TourProof::PROVED : TourProof::NOT_PROVED;
}

}  // namespace chipplan
