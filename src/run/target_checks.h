// Before the first question, the files the options name are looked at: one
// that plainly cannot be written stops the run at once, before the operator
// has typed a job that would be lost. The picture under the program's own
// name (qorv.bmp) is checked with them when any option is given; a run
// without options keeps its stop for when it is written, and at a terminal
// a warning tells of it now.
#pragma once

#include "run/run_job.h"
#include "run/run_options.h"

namespace chipplan {

void checkTargets(const RunPorts& ports, const RunOptions& options);

}  // namespace chipplan
