#pragma once

#include "job/placement_job.h"
#include "ports/console.h"

namespace chipplan {

// Start value of a step's running minimum, above every possible distance.
inline constexpr double INITIAL_MINIMUM = 10000;

// Column j of the travel matrix summed over rows 0..n: the chip's total
// distance from every planning point.
double columnSum(const PlacementJob& job, int n, int j);

// The greedy route from the origin: at each step the nearest chip not yet
// visited, ties going to the larger column sum, then to the chip entered
// first. Prints a heading and the route numbers as they are found.
void planRoute(PlacementJob& job, Console& console);

}  // namespace chipplan
