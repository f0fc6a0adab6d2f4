// What the greedy route would make the table travel, so that the report of
// the shortest route can show the saving.
#pragma once

#include "job/placement_job.h"

namespace chipplan {

// Plans the greedy route on a copy of the job, whose travel matrix it uses
// up, and stores that route in greedyRoute and its table travel, from the
// base hole through its chips and back, in greedyTableTravelLength (left
// empty when beyond the reals). Needs
// measureTravel first.
void measureGreedyTableTravel(PlacementJob& job);

}  // namespace chipplan
