// The job sheet: one self-contained HTML page with the board, the numbered
// route, the job table, the table program and the lengths, for the screen
// and for one printed A4 page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/placement_job.h"
#include "ports/output_file.h"

namespace chipplan {

// The route the greedy planner would have taken, for comparing with the
// shortest one.
struct GreedyComparison {
  std::vector<Int16> route;  // the chips in visiting order
  double tableTravel = 0;    // from the base hole through the route and back
};

// A warning on one line of the table program.
struct ProgramLineWarning {
  int line = 0;  // counted from 1, in the order the report prints the lines
  std::string text;
};

// What the sheet tells beside the job itself; the run driver knows it.
struct SheetFacts {
  std::int64_t runTime = 0;  // seconds since 1970-01-01 00:00 UTC
  std::string version;
  std::string routeMethod;  // the route option's value: greedy or shortest
  std::optional<std::string> jobFileName;
  std::optional<GreedyComparison> greedy;  // only under the shortest route
  std::vector<ProgramLineWarning> warnings;
};

// The sheet's bytes, UTF-8, for a job whose table program is built.
std::string writeSheet(const PlacementJob& job, const SheetFacts& facts);

// Writes the sheet to the file called name.
void saveSheet(const PlacementJob& job, const SheetFacts& facts, OutputFile& file, std::string_view name);

}  // namespace chipplan
