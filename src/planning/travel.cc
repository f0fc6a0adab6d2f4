/*
 * Copies sites into planning points, then derives path length and distance matrix from those
 * copies, so the copying comes first.
 */
#include "planning/travel.h"

#include <cmath>

namespace chipplan {

double travelDistance(const SitePoint& a, const SitePoint& b) {
  const double dx = std::fabs(a.x - b.x);
  const double dy = std::fabs(a.y - b.y);
  return dx > dy ? dx : dy;
}

void measureTravel(PlacementJob& job) {
  const Int16 n = job.chipCount;
  for (int i = 1; i <= n; ++i) {
    job.planPoints[i].x = job.sites[i].x;
    job.planPoints[i].y = job.sites[i].y;
  }

  job.entryOrderLength = 0;
  // With n = 0 this is -1 and no leg is summed; the last leg ends at chip n, with no return.
  const Int16 lastLeg = sub16(n, 1);
  for (int i = 0; i <= lastLeg; ++i) job.entryOrderLength += travelDistance(job.planPoints[i], job.planPoints[i + 1]);

  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) job.travel[i][j] = travelDistance(job.planPoints[i], job.planPoints[j]);
}

}  // namespace chipplan
