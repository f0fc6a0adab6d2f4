// The run of --split: a whole board read from the job's file, split into the
// fewest jobs the table takes with the least travel, each saved as a job of
// its own, and the split reported on the console.
#pragma once

#include <string>
#include <vector>

#include "jobfile/board_mapping.h"
#include "run/run_job.h"
#include "sheet/board_sheet.h"
#include "split/board_split.h"

namespace chipplan {

// The report of a split, in code page 866: per job its file, chips
// (designators where the board has them, else their numbers in the file),
// table travel and type codes; the total, the proven bound and the gap, and
// the simplest split's total.
std::string splitReport(const WholeBoard& board, const BoardSplit& split, const std::string& prefix);

// The board's jobs as its sheet shows them: the chips by designator where
// every chip has one, else by their number in the file.
BoardJobs boardJobs(const WholeBoard& board, const BoardSplit& split);
BoardSheetFacts boardSheetFacts(const RunOptions& options, std::int64_t runTime);

// The text of job k's file: an ordinary saved job of its chips in the
// board's order, with their designators in comments.
std::string splitJobText(const WholeBoard& board, const SplitJob& job);

// The lines of --list-parts with the job each part's chips go to (several
// for the copies of --repeat, by their numbers; empty for a part that is no
// chip), the header's column named "job".
void addJobColumn(std::vector<std::string>& lines, const WholeBoard& board, const BoardSplit& split);

// The board of the job's file split, for --list-parts; the exit code as
// readJobFromFile's, 0 when `split` holds it.
int splitForListing(const RunPorts& ports, const RunOptions& options, WholeBoard& board, BoardSplit& split);

// Reads the board, splits it, and commits PREFIX-1.csv ... PREFIX-K.csv
// together, then prints the report; nothing is started, cleared or asked.
// A file PREFIX-k.csv beyond K, left from an earlier split, is refused with
// 64 before anything is written, and so is a board without chips (65). The
// exit code: 0, or as readJobFromFile's.
int splitJobFile(const RunPorts& ports, const RunOptions& options);

}  // namespace chipplan
