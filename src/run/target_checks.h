// Before the first question, the files the options name are looked at: one
// that plainly cannot be written stops the run at once, before the operator
// has typed a job that would be lost. A file under the program's own name
// (qorv.bmp) keeps its stop for when it is written; at a terminal a warning
// tells of it now.
#pragma once

#include "run/run_job.h"
#include "run/run_options.h"

namespace chipplan {

void checkTargets(const RunPorts& ports, const RunOptions& options);

}  // namespace chipplan
