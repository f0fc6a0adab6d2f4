#include "program/results_report.h"

#include <string>

#include "text/cp866.h"
#include "text/job_words.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr auto PLANNED_LENGTH_LABEL = cp866Joined(PLANNED_LENGTH, " : ");
constexpr auto ENTRY_ORDER_LENGTH_LABEL = cp866Joined(ENTRY_ORDER_LENGTH, " : ");
constexpr auto TABLE_TRAVEL_LABEL = cp866Joined(TABLE_TRAVEL_LENGTH, " : ");
constexpr auto GREEDY_TABLE_TRAVEL_LABEL = cp866Joined(GREEDY_TABLE_TRAVEL_LENGTH, " : ");
constexpr std::string_view CONTINUE_PROMPT = "press enter key to continue";

}  // namespace

void printResultsReport(const PlacementJob& job, OperatorConsole& console) {
  const Int16 lastLine = add16(job.chipCount, 1);
  // The whole report goes out in one write before the wait: every console
  // write costs system calls.
  std::string report;
  for (int i = 0; i <= lastLine; ++i) {
    report += job.programLines[i];
    report += '\n';
  }
  const auto length = [&](std::string_view label, double value) {
    report += label;
    report += formatReal(value, 6, 0);
    report += '\n';
  };
  length(PLANNED_LENGTH_LABEL, job.optimisedLength);
  length(ENTRY_ORDER_LENGTH_LABEL, job.entryOrderLength);
  if (job.tableTravelLength) length(TABLE_TRAVEL_LABEL, *job.tableTravelLength);
  if (job.greedyTableTravelLength) length(GREEDY_TABLE_TRAVEL_LABEL, *job.greedyTableTravelLength);
  report += '\n';
  report += CONTINUE_PROMPT;
  report += '\n';
  console.write(report);
  console.waitForEnter();
}

}  // namespace chipplan
