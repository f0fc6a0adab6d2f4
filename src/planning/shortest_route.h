// The shortest route: the planning stage that takes the place of the greedy
// planner when the operator asks for the least table travel.
#pragma once

#include "job/placement_job.h"
#include "planning/shortest_tour.h"
#include "ports/console.h"

namespace chipplan {

// Fills the route with the order of least table travel (from the base hole
// through every chip and back), found and proved, and prints the heading and
// the route numbers as the greedy planner does. The planned length keeps its
// meaning (from the origin, without the return); the table travel goes into
// tableTravelLength. When the search's work budget runs out first, the best
// order found is used and one line says so.
void planShortestRoute(PlacementJob& job, Console& console, long workBudget = SHORTEST_TOUR_BUDGET);

}  // namespace chipplan
