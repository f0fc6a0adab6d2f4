#include "program/results_report.h"

#include "text/cp866.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr std::string_view PLANNED_LENGTH_LABEL = "Длина оптимизированного пути : "_cp866;
constexpr std::string_view ENTRY_ORDER_LENGTH_LABEL = "Длина исходного пути : "_cp866;
constexpr std::string_view CONTINUE_PROMPT = "press enter key to continue";

}  // namespace

void printResultsReport(const PlacementJob& job, ConsoleReader& reader) {
  Console& out = reader.console();
  const Int16 lastLine = add16(job.chipCount, 1);
  for (int i = 0; i <= lastLine; ++i) {
    out.write(job.programLines[i]);
    out.write("\n");
  }
  out.write(PLANNED_LENGTH_LABEL);
  out.write(formatReal(job.optimisedLength, 6, 0));
  out.write("\n");
  out.write(ENTRY_ORDER_LENGTH_LABEL);
  out.write(formatReal(job.entryOrderLength, 6, 0));
  out.write("\n\n");
  out.write(CONTINUE_PROMPT);
  out.write("\n");
  reader.discardLine();
}

}  // namespace chipplan
