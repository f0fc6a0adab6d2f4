// The shortest route: the planning stage that takes the place of the greedy
// planner when the operator asks for the least table travel.
#pragma once

#include "job/placement_job.h"
#include "tour/shortest_tour.h"

namespace chipplan {

// Whether the route is known to be the shortest: the search may spend its
// work budget first.
enum class TourProof { PROVED, NOT_PROVED };

// Fills the route with the order of least table travel (from the base hole
// through every chip and back), as the greedy planner fills it. The planned
// length keeps its meaning (from the origin, without the return); the table
// travel goes into tableTravelLength, unless it is beyond the reals (a base
// hole some 10^38 away), which leaves it empty. When the search's work
// budget runs out first, the route is the best order found.
TourProof planShortestRoute(PlacementJob& job, long workBudget = SHORTEST_TOUR_BUDGET);

}  // namespace chipplan
