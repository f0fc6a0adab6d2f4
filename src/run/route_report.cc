#include "run/route_report.h"

#include <string>

#include "text/number_format.h"

namespace chipplan {

void printRoute(const PlacementJob& job, Console& console, TourProof proof) {
  // One write for the whole report: nothing waits between its lines, and
  // each console write costs system calls.
  std::string report(ROUTE_HEADING);
  report += '\n';
  for (Int16 step = 1; step <= job.chipCount; ++step) report += formatInt(job.route[step], 4);
  report += '\n';
  if (proof == TourProof::NOT_PROVED) {
    report += NOT_PROVED_LINE;
    report += '\n';
  }
  console.write(report);
}

}  // namespace chipplan
