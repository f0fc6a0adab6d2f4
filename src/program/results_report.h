// The console results report, the stage after the table program.
#pragma once

#include "job/placement_job.h"
#include "ports/operator_console.h"

namespace chipplan {

// Prints the table program and both path lengths, then waits for Enter.
// When the shortest route planned the job, the table travel it minimises
// comes first, with the greedy route's and the saving.
void printResultsReport(const PlacementJob& job, OperatorConsole& console);

}  // namespace chipplan
