// What the driver tells the job sheet beside the job.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "job/placement_job.h"
#include "program/program_warnings.h"
#include "run/run_options.h"
#include "sheet/sheet.h"

namespace chipplan {

// The version, the route method, the moment of the run (seconds since
// 1970-01-01 00:00 UTC), the job file's name, the greedy comparison and the
// program's warnings.
SheetFacts sheetFacts(const PlacementJob& job, const RunOptions& options, std::int64_t runTime,
                      std::span<const ProgramWarning> warnings);

// The greedy route beside the shortest one and its table travel, as the
// planning left them in the job; none under the greedy route.
std::optional<GreedyComparison> greedyComparison(const PlacementJob& job);

}  // namespace chipplan
