/*
 * Checks the words for a stopped run from tables of cases: first the reason built from stage, code
 * and job, then the two lines written with it. The cases with SYSTEM codes expect the system's own
 * error texts, as Linux gives them for those numbers.
 */
#include "run/stop_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/fake_console.h"
#include "support/job_builder.h"
#include "support/recording_diagnostics.h"

namespace chipplan {
namespace {

// A stop without a reason of its own is named by the stage it came in,
// what its code says and what of the job led there.
TEST(StageStopReason, NamesTheStageTheCodeAndTheCause) {
  using enum RunStage;
  // The lowest Int16 value, used for the stop while measuring the travel, where the reason has to
  // quote the count.
  PlacementJob lowest;
  lowest.chipCount = -32768;
  // A negative count at the program stage must be quoted in place of the base hole.
  PlacementJob negative;
  negative.chipCount = -5;
  // An x of 40000 is beyond 32767. The program and plot stages have to quote this base hole when
  // the count is not negative.
  const PlacementJob farBase = support::jobWithChips({{20, 30}}, {40000, 10});
  // Used with stages for which no figure of the job is given, so its own count and base hole must
  // not appear in the expected text.
  const PlacementJob plain = support::jobWithChips({{20, 30}}, {10, 10});
  struct Case {
    // Empty when the run stopped before its first stage had ended.
    std::optional<RunStage> lastEnded;
    FatalStop stop;
    // A reference, so the jobs above have to be declared before the table and outlive it.
    const PlacementJob& job;
    const char* reason;
  } const cases[] = {
      {std::nullopt, {StopKind::PROGRAM, RANGE_ERROR}, plain, "the chip dialogue: a value outside its range"},
      {DIALOGUE,
       {StopKind::PROGRAM, ARITHMETIC_OVERFLOW},
       lowest,
       "measuring the travel: an arithmetic overflow (the chip count -32768)"},
      {TRAVEL, {StopKind::PROGRAM, ARITHMETIC_OVERFLOW}, plain, "planning the route: an arithmetic overflow"},
      {ROUTE,
       {StopKind::PROGRAM, RANGE_ERROR},
       negative,
       "building the table program: a value outside its range (the chip count -5)"},
      {ROUTE,
       {StopKind::PROGRAM, INVALID_FLOAT_OPERATION},
       farBase,
       "building the table program: a real too large for a 32-bit whole number (the base hole 40000 10)"},
      {PROGRAM, {StopKind::PROGRAM, REAL_OVERFLOW}, plain, "the report: a real result beyond the range of reals"},
      {REPORT,
       {StopKind::PROGRAM, RANGE_ERROR},
       farBase,
       "drawing the plot: a value outside its range (the base hole 40000 10)"},
      {PLOT, {StopKind::SYSTEM, 28}, plain, "saving the picture: No space left on device"},
      {SNAPSHOT, {StopKind::SYSTEM, 5}, plain, "saving the picture: Input/output error"},
      // The program's codes that are also error numbers of the system read
      // as the program's; the system's read as the system's.
      {std::nullopt,
       {StopKind::PROGRAM, READ_PAST_END},
       plain,
       "the chip dialogue: the input ended before the job was complete"},
      {std::nullopt, {StopKind::SYSTEM, 100}, plain, "the chip dialogue: Network is down"},
      {PLOT, {StopKind::PROGRAM, SHORT_WRITE}, plain, "saving the picture: fewer bytes were stored than given"},
      {std::nullopt, {StopKind::PROGRAM, INVALID_NUMBER}, plain, "the chip dialogue: a text that is not a number"},
  };
  for (const Case& c : cases) EXPECT_EQ(stageStopReason(c.lastEnded, c.stop, c.job), c.reason);
}

TEST(WriteStopLines, TheFixedLineOnTheConsoleAndTheReasonWithItsCodeLast) {
  // The three codes have three, one and two digits: the console pads them to three, while the
  // brackets on standard error show them unpadded.
  struct Case {
    int code;
    std::string reason;
    const char* console;
    // The overlong case keeps 240 of its 300 letters: "chipplan: " takes 10 bytes and " [28]"
    // takes 5 of the 255.
    std::string line;
  } const cases[] = {
      {201, "input line 1: 40000 is outside -32768..32767 (chip count)", "Runtime error 201 at 0000:0000.\n",
       "chipplan: input line 1: 40000 is outside -32768..32767 (chip count) [201]"},
      {5, "standard output: Input/output error", "Runtime error 005 at 0000:0000.\n",
       "chipplan: standard output: Input/output error [5]"},
      // Cut to the line's 255 bytes, the code kept.
      {28, std::string(300, 'x'), "Runtime error 028 at 0000:0000.\n",
       "chipplan: " + std::string(255 - 15, 'x') + " [28]"},
  };
  for (const Case& c : cases) {
    // New recorders for each case, so the comparisons see one call's output.
    support::FakeConsole console;
    support::RecordingDiagnostics diagnostics;
    writeStopLines(console, diagnostics, c.code, c.reason);
    EXPECT_EQ(console.output(), c.console);
    // Comparing the whole list also proves that a single line was written.
    EXPECT_EQ(diagnostics.lines, std::vector<std::string>{c.line});
  }
}

}  // namespace
}  // namespace chipplan
