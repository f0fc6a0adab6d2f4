// Travel distances between the planning points and the entry-order length,
// the first planning stage.
#pragma once

#include "job/placement_job.h"

namespace chipplan {

// Chebyshev distance: the larger of the two axis differences.
double travelDistance(const SitePoint& a, const SitePoint& b);

// Copies the chips into the planning points (point 0 stays the origin, not
// the base hole), sums the entry-order path from the origin and fills the
// travel matrix for points 0..N.
void measureTravel(PlacementJob& job);

}  // namespace chipplan
