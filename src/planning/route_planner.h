// The greedy route planner, the stage after the travel distances.
#pragma once

#include "job/placement_job.h"
#include "ports/console.h"
#include "text/cp866.h"

namespace chipplan {

// The heading above the route numbers, whichever way the route is planned.
inline constexpr std::string_view ROUTE_HEADING = "      Оптимизированный путь координатного стола"_cp866;

// The greedy route from the origin: at each step the nearest chip not yet
// visited, ties going to the larger column sum, then to the chip entered
// first. Prints a heading, then the route numbers on one line.
void planRoute(PlacementJob& job, Console& console);

}  // namespace chipplan
