// What the driver tells the job sheet beside the job.
#pragma once

#include <cstdint>

#include "job/placement_job.h"
#include "run/run_options.h"
#include "sheet/sheet.h"

namespace chipplan {

// The version, the route method and the moment of the run (seconds since
// 1970-01-01 00:00 UTC); the greedy comparison is added by the caller.
SheetFacts sheetFacts(const RunOptions& options, std::int64_t runTime);

// The route the greedy planner takes for a job whose travel is measured,
// and its table travel. It plans a copy: the job keeps its own route and
// distances.
GreedyComparison greedyComparison(const PlacementJob& job);

}  // namespace chipplan
