// The console results report, the stage after the table program.
#pragma once

#include "job/placement_job.h"
#include "ports/operator_console.h"

namespace chipplan {

// Prints the table program and both path lengths (and the table travel when
// the shortest route planned it), then waits for Enter.
void printResultsReport(const PlacementJob& job, OperatorConsole& console);

}  // namespace chipplan
