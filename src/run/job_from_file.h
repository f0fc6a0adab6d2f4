// The job from the file that the job's option names, instead of the dialogue's
// questions.
#pragma once

#include <string>

#include "job/placement_job.h"
#include "jobfile/board_mapping.h"
#include "run/run_job.h"

namespace chipplan {

// EX_DATAERR: the file was read, and what it says cannot be run.
inline constexpr int JOB_FILE_REFUSED = 65;

// The line on standard error of a problem that ends the run with the code.
std::string stopLine(const std::string& text, int code);

// Reads the job's count, base hole and chips from the file, with a
// diagnostics line for each note; a file that cannot be opened or read
// stops the run with the system's error number. When the job cannot be
// run, the exit code: 65, or 64 for an option that the file shows to be
// wrong (--columns for a file with a header); every problem has then had
// its line, ending with the code, and nothing else of the run has happened.
// 0 when the job was read.
int readJobFromFile(PlacementJob& job, const RunPorts& ports, const RunOptions& options);

// Whether the file's notes get their lines: not when a second reading of
// the same file follows a first that told them.
enum class FileNotes { TELL, TOLD };

// The same for a whole board to be split into jobs.
int readWholeBoardFromFile(WholeBoard& board, const RunPorts& ports, const RunOptions& options,
                           FileNotes notes = FileNotes::TELL);

// The run of --list-parts: the job file's parts on standard output, a line
// each, its notes and problems on standard error; nothing is started,
// cleared, asked or written. The exit code: 0, or as readJobFromFile's.
int listJobFileParts(const RunPorts& ports, const RunOptions& options);

}  // namespace chipplan
