/*
 * Puts a stopped run into words. stageStopReason joins the stage that failed, the meaning of the
 * stop's code and, for some stages, the figure of the job behind it; writeStopLines then sends the
 * numbered line to the console and the reason with its code to the diagnostics.
 */
#include "run/stop_report.h"

#include <cstring>
#include <iterator>

#include "text/number_format.h"

namespace chipplan {

namespace {

// Indexed by the value of RunStage, so the names must stand in the enum's order; the assertion
// below checks their number, not their order.
constexpr std::string_view STAGE_NAMES[] = {
    "the chip dialogue", "measuring the travel", "planning the route", "building the table program",
    "the report",        "drawing the plot",     "saving the picture",
};
static_assert(std::size(STAGE_NAMES) == static_cast<std::size_t>(RunStage::SNAPSHOT) + 1, "a name for each stage");

std::string number(double value) { return std::string(formatReal(value, 0, 0)); }

// What of the job the known stops of a stage come from.
std::string cause(RunStage stage, const PlacementJob& job) {
  const std::string count = "the chip count " + number(job.chipCount);
  const std::string baseHole = "the base hole " + number(job.sites[0].x) + " " + number(job.sites[0].y);
  switch (stage) {
    case RunStage::TRAVEL: return count;
    // A negative count is named first; with any other count the base hole is given.
    case RunStage::PROGRAM: return job.chipCount < 0 ? count : baseHole;
    case RunStage::PLOT: return baseHole;
    // An empty text makes stageStopReason leave out the brackets.
    default: return {};
  }
}

}  // namespace

std::string_view stopCodeText(const FatalStop& stop) {
  // The kind decides before the code, since one number can belong to both sets. A later strerror
  // call may overwrite this text, so a caller has to copy it soon, as stageStopReason does.
  if (stop.kind == StopKind::SYSTEM) return std::strerror(stop.code);
  switch (stop.code) {
    case RANGE_ERROR: return "a value outside its range";
    case INVALID_NUMBER: return "a text that is not a number";
    case ARITHMETIC_OVERFLOW: return "an arithmetic overflow";
    case INVALID_FLOAT_OPERATION: return "a real too large for a 32-bit whole number";
    case REAL_OVERFLOW: return "a real result beyond the range of reals";
    case SHORT_WRITE: return "fewer bytes were stored than given";
    case READ_PAST_END: return "the input ended before the job was complete";
    case OUT_OF_MEMORY: return "out of memory";
    case INTERNAL_ERROR: return "an internal error";
    case PROGRAM_WARNED: return "a table program with warnings";
    default: return "a stop of the program";
  }
}

void writeStopLines(Console& console, Diagnostics& diagnostics, int code, std::string_view reason) {
  // At least three digits: 5 becomes "005", 201 stays.
  Text digits = formatInt(code, 3);
  zeroFill(digits);
  // "Runtime error 201 at 0000:0000." The location names no real address.
  Text line("Runtime error ");
  line += digits;
  line += " at 0000:0000.\n";
  try {
    console.write(line);
  } catch (const FatalStop&) {
    // The console itself has failed; standard error and the exit code
    // still tell.
  } catch (const Interrupted&) {
  }
  const Text decimal = formatInt(code, 0);
  constexpr std::string_view START = "chipplan: ";
  Text why(START);
  // The 3 stands for " [" and "]". With code 28 and a limit of 255 bytes, 255 - 10 - 2 - 3 leaves
  // 240 for the reason.
  why += reason.substr(0, Text::MAX_LENGTH - START.size() - decimal.size() - 3);
  why += " [";
  why += decimal;
  why += "]";
  diagnostics.line(why.view());
}

std::string stageStopReason(std::optional<RunStage> lastEnded, const FatalStop& stop, const PlacementJob& job) {
  // Without an ended stage the dialogue failed. SNAPSHOT is the last stage and has no successor,
  // so a stop after it is still put down to SNAPSHOT.
  const RunStage stage = lastEnded && *lastEnded != RunStage::SNAPSHOT
                             ? static_cast<RunStage>(static_cast<int>(*lastEnded) + 1)
                             : lastEnded.value_or(RunStage::DIALOGUE);
  std::string reason(STAGE_NAMES[static_cast<int>(stage)]);
  reason += ": ";
  reason += stopCodeText(stop);
  const std::string from = cause(stage, job);
  if (!from.empty()) reason += " (" + from + ")";
  return reason;
}

}  // namespace chipplan
