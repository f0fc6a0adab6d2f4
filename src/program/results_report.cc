#include "program/results_report.h"

#include <string>

#include "text/cp866.h"
#include "text/job_words.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr auto PLANNED_LENGTH_LABEL = cp866Joined(PLANNED_LENGTH, " : ");
constexpr auto ENTRY_ORDER_LENGTH_LABEL = cp866Joined(ENTRY_ORDER_LENGTH, " : ");
// Under the shortest route: first the measure it minimises, then the
// described lengths under names that say what they measure.
constexpr auto MINIMISED_TRAVEL_LABEL = cp866Joined(TABLE_TRAVEL_LENGTH, ", которую сокращает маршрут : ");
constexpr auto GREEDY_TRAVEL_LABEL = cp866Joined("Та же длина по жадному маршруту : ");
constexpr auto SAVING_LABEL = cp866Joined("Экономия : ");
constexpr auto PLANNED_FROM_ORIGIN_LABEL = cp866Joined(PLANNED_LENGTH, " от нуля стола, без возврата : ");
constexpr auto ENTRY_ORDER_FROM_ORIGIN_LABEL = cp866Joined(ENTRY_ORDER_LENGTH, " от нуля стола, без возврата : ");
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
  if (job.tableTravelLength) {
    length(MINIMISED_TRAVEL_LABEL, *job.tableTravelLength);
    if (job.greedyTableTravelLength) {
      length(GREEDY_TRAVEL_LABEL, *job.greedyTableTravelLength);
      length(SAVING_LABEL, *job.greedyTableTravelLength - *job.tableTravelLength);
    }
    length(PLANNED_FROM_ORIGIN_LABEL, job.optimisedLength);
    length(ENTRY_ORDER_FROM_ORIGIN_LABEL, job.entryOrderLength);
  } else {
    length(PLANNED_LENGTH_LABEL, job.optimisedLength);
    length(ENTRY_ORDER_LENGTH_LABEL, job.entryOrderLength);
  }
  report += '\n';
  report += CONTINUE_PROMPT;
  report += '\n';
  console.write(report);
  console.waitForEnter();
}

}  // namespace chipplan
