// The job from the file that the job's option names, instead of the dialogue's
// questions.
#pragma once

#include "job/placement_job.h"
#include "run/run_job.h"

namespace chipplan {

// EX_DATAERR: the file was read, and what it says cannot be run.
inline constexpr int JOB_FILE_REFUSED = 65;

// Reads the job's count, base hole and chips from the file, with a
// diagnostics line for each note; a file that cannot be opened or read
// stops the run with the system's error number. False when the job cannot
// be run: every problem has then had its line, ending with the code, and
// nothing else of the run has happened.
bool readJobFromFile(PlacementJob& job, const RunPorts& ports, const RunOptions& options);

}  // namespace chipplan
