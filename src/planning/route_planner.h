// The greedy route planner, the stage after the travel distances.
#pragma once

#include "job/placement_job.h"
#include "ports/console.h"

namespace chipplan {

// The greedy route from the origin: at each step the nearest chip not yet
// visited, ties going to the larger column sum, then to the chip entered
// first. Prints a heading, then the route numbers on one line.
void planRoute(PlacementJob& job, Console& console);

}  // namespace chipplan
