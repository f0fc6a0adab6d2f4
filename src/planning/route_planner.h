// The greedy route planner, the stage after the travel distances.
#pragma once

#include "job/placement_job.h"

namespace chipplan {

// The greedy route from the origin: at each step the nearest chip not yet
// visited, ties going to the larger column sum, then to the chip entered
// first. A chip at the current point (at distance 0) is no candidate while
// a chip elsewhere is left; once every chip left stands there, the first of
// them entered is taken. Fills the route and its length; the column of each
// chip taken is zeroed in the travel distances.
void planRoute(PlacementJob& job);

}  // namespace chipplan
