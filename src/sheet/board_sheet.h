// The sheet of a whole board split into jobs: one self-contained HTML page
// with every job's chips and route on one drawing, a small table a job, the
// total and the bound, for the screen and for as few A4 pages as fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/placement_job.h"
#include "ports/output_file.h"
#include "sheet/board_drawing.h"

namespace chipplan {

// One job of the board, as the split made it.
struct BoardJob {
  std::vector<std::size_t> chips;  // indices into BoardJobs::chips, in visiting order
  double travel = 0;               // from the base hole through the chips and back
};

// A whole board split into jobs, as the sheet shows it.
struct BoardJobs {
  SitePoint baseHole;
  std::vector<BoardChip> chips;  // named by designator, or by their place in the file
  std::vector<BoardJob> jobs;    // in the order to run them
  double total = 0;              // the jobs' travels together
  double bound = 0;              // no split into as many jobs travels less
};

// What the sheet tells beside the board; the run driver knows it.
struct BoardSheetFacts {
  std::int64_t runTime = 0;  // seconds since 1970-01-01 00:00 UTC
  std::string version;
  std::optional<std::string> jobFileName;
  std::string prefix;  // the jobs' files are PREFIX-1.csv …
};

std::string writeBoardSheet(const BoardJobs& board, const BoardSheetFacts& facts);

void saveBoardSheet(const BoardJobs& board, const BoardSheetFacts& facts, OutputFile& file, std::string_view name);

}  // namespace chipplan
