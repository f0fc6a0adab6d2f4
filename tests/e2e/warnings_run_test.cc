// Jobs whose program the table cannot run as meant: the program is printed
// as ever, standard error says which lines are wrong, and the run ends with
// 0; --strict makes them a stop before anything is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/answer_script.h"
#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::AnswerScript;

namespace fs = std::filesystem;
using support::ProgramRun;
using support::runProgram;
using support::ScratchDirectory;

// One row drives both tests: the same answers are run once plainly and once with --strict.
struct WarnedJob {
  const char* name;
  std::string answers;
  // Held in UTF-8 and converted before the search. Where two lines are warned about, as with base
  // hole 5000 10, this is the first of them.
  std::string programLine;  // the line the warnings are about, as printed
  // The whole of standard error for a plain run, each warning ending in a newline, so the --strict
  // message can be appended directly.
  std::string warnings;
  // Must agree with the number of warnings above; 0 marks the row that --strict lets through.
  int count;
};

// One chip at (20, 30) with code 5, key up, and the base hole given.
std::string oneChipWith(const std::string& baseHole) {
  return AnswerScript(1, baseHole).chip(20, 30, 5, 0).noError().enter(2);
}

// The warnings' own test pins every rule and its words; these show them
// reaching standard error, one and two of them, and none.
const WarnedJob JOBS[] = {
    {"a negative base hole", oneChipWith("-5 10"), "X+0-1-5Y+0023SСУ2ПСПУС",
     "chipplan: warning: program line 1 (approach): the base hole's X is negative; the table cannot move there\n", 1},
    {"a count past three digits", oneChipWith("5000 10"), "X+11422Y+0023SСУ2ПСПУС",
     "chipplan: warning: program line 1 (approach): the X count 1142 does not fit its three digits\n"
     "chipplan: warning: program line 3 (return): the last chip lies left of the base hole; \"X-\" moves the table "
     "away from it\n",
     2},
    {"none", oneChipWith("10 10"), "X-0013Y-0026SСУ2ПСKHПУС", "", 0},
};

TEST(WarningsRun, ProgramLinesTheTableCannotRunAsMeantAreNamedAndTheRunEndsNormally) {
  for (const WarnedJob& job : JOBS) {
    SCOPED_TRACE(job.name);
    // Fresh for each job, so a picture left by an earlier one cannot satisfy the check below.
    const ScratchDirectory directory;
    const ProgramRun run = runProgram(directory.path(), job.answers);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, job.warnings);
    // The newlines on both sides make this match a whole printed line, not part of a longer one.
    EXPECT_NE(run.output.find("\n" + utf8ToCp866(job.programLine) + "\n"), std::string::npos) << run.output;
    // Each warning starts with this name, so finding it here would mean one had reached standard
    // output.
    EXPECT_EQ(run.output.find("chipplan"), std::string::npos);
    EXPECT_TRUE(fs::exists(directory.path() / "qorv.bmp"));
  }
}

TEST(WarningsRun, StrictStopsAWarnedProgramBeforeAnythingIsSaved) {
  for (const WarnedJob& job : JOBS) {
    SCOPED_TRACE(job.name);
    const ScratchDirectory directory;
    // Asking for a program file too gives the stop two outputs to prevent.
    const ProgramRun run = runProgram(directory.path(), job.answers, {.arguments = {"--strict", "--program=p.prg"}});
    if (job.count == 0) {
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.errors, "");
      continue;
    }
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_TRUE(run.output.ends_with("Runtime error 065 at 0000:0000.\n")) << run.output;
    // The warnings still come first, then the total: the 5000 10 job ends with "has 2 warnings
    // [65]".
    EXPECT_EQ(run.errors, job.warnings + "chipplan: --strict: the table program has " + std::to_string(job.count) +
                              (job.count == 1 ? " warning" : " warnings") + " [65]\n");
    EXPECT_FALSE(fs::exists(directory.path() / "p.prg"));
    EXPECT_FALSE(fs::exists(directory.path() / "qorv.bmp"));
  }
}

}  // namespace
}  // namespace chipplan
