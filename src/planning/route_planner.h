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
// first. A chip at the current point (at distance 0) is no candidate while
// a chip elsewhere is left; once every chip left stands there, the first of
// them entered is taken. Prints a heading, then the route numbers on one
// line.
void planRoute(PlacementJob& job, Console& console);

}  // namespace chipplan
