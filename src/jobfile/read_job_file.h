// The job from a file instead of the dialogue's questions: chipplan's own
// job file or a CAD tool's placement file, recognised by its content.
#pragma once

#include "job/placement_job.h"
#include "jobfile/board_mapping.h"
#include "jobfile/job_file_report.h"
#include "jobfile/mapping_options.h"
#include "jobfile/placement_file.h"
#include "ports/input_file.h"

namespace chipplan {

// Reads the file to its end and, when it holds a job that the table can
// run, sets the job's count, base hole and chips as the dialogue would
// leave them before its review. Otherwise the job stays as it was and the
// report lists every problem found. `typesFile` is the file of type codes,
// null without one.
JobFileReport readJobFile(InputFile& file, const MappingOptions& options, InputFile* typesFile, PlacementJob& job);

// The same for a whole board to be split into jobs: every chip selected,
// up to MAX_BOARD_CHIPS, into `board`.
JobFileReport readWholeBoard(InputFile& file, const MappingOptions& options, InputFile* typesFile, WholeBoard& board);

// Reads a placement file to its end, every part kept (PlacementFile::
// keepAllParts), to be listed; the report holds what keeps the file from
// being read, a saved job among it.
void readPlacementParts(InputFile& file, const MappingOptions& options, PlacementFile& placement,
                        JobFileReport& report);

}  // namespace chipplan
