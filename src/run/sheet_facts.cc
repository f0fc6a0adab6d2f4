/*
 * Gathers from the job and the run's options what the job sheet is told, with a greedy comparison
 * only where planning measured that route.
 */
#include "run/sheet_facts.h"

namespace chipplan {

SheetFacts sheetFacts(const PlacementJob& job, const RunOptions& options, std::int64_t runTime,
                      std::span<const ProgramWarning> warnings) {
  SheetFacts facts;
  facts.runTime = runTime;
  facts.version = CHIPPLAN_VERSION;
  facts.routeMethod = options.route == RouteChoice::SHORTEST ? "shortest" : "greedy";
  facts.jobFileName = options.files[RunFile::JOB];
  facts.greedy = greedyComparison(job);
  for (const ProgramWarning& warning : warnings) facts.warnings.push_back({warning.line, warning.russian});
  return facts;
}

std::optional<GreedyComparison> greedyComparison(const PlacementJob& job) {
  if (!job.greedyTableTravelLength) return std::nullopt;
  GreedyComparison comparison;
  // Steps count from 1, so index 0 is skipped, and a count of zero or less gives an empty route.
  for (Int16 step = 1; step <= job.chipCount; ++step) comparison.route.push_back(job.greedyRoute[step]);
  comparison.tableTravel = *job.greedyTableTravelLength;
  return comparison;
}

}  // namespace chipplan
