#include "program/results_report.h"

#include "text/cp866.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr std::string_view PLANNED_LENGTH_LABEL = "Длина оптимизированного пути : "_cp866;
constexpr std::string_view ENTRY_ORDER_LENGTH_LABEL = "Длина исходного пути : "_cp866;
constexpr std::string_view TABLE_TRAVEL_LABEL = "Длина пути стола от базового отверстия и обратно : "_cp866;
constexpr std::string_view CONTINUE_PROMPT = "press enter key to continue";

}  // namespace

void printResultsReport(const PlacementJob& job, ConsoleReader& reader) {
  Console& out = reader.console();
  const Int16 lastLine = add16(job.chipCount, 1);
  // Each line goes out with its end, and the closing lines together: every
  // console write costs system calls.
  for (int i = 0; i <= lastLine; ++i) {
    Text line = job.programLines[i];
    line += "\n";
    out.write(line);
  }
  Text closing(PLANNED_LENGTH_LABEL);
  closing += formatReal(job.optimisedLength, 6, 0);
  closing += "\n";
  closing += ENTRY_ORDER_LENGTH_LABEL;
  closing += formatReal(job.entryOrderLength, 6, 0);
  closing += "\n";
  if (job.tableTravelLength) {
    closing += TABLE_TRAVEL_LABEL;
    closing += formatReal(*job.tableTravelLength, 6, 0);
    closing += "\n";
  }
  closing += "\n";
  closing += CONTINUE_PROMPT;
  closing += "\n";
  out.write(closing);
  reader.discardLine();
}

}  // namespace chipplan
