// The job sheet of the real program: written beside the picture at the end
// of a run, the same bytes for the same job at the same moment, and nothing
// replaced by a run that stops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/answer_script.h"
#include "support/option_run.h"
#include "support/run_program.h"
#include "support/scoped_environment.h"

namespace chipplan {
namespace {

using support::AnswerScript;

namespace fs = std::filesystem;
using support::ProgramRun;
using support::readFile;
using support::runProgram;
using support::runWith;
using support::ScopedEnvironment;
using support::ScratchDirectory;
using ::testing::HasSubstr;
using ::testing::Not;

// The first test compares a run fed this job with one where runWith gets no input, so both must
// answer the program with the same job.
const std::string& JOB = support::TWO_CHIP_JOB;

TEST(SheetRun, WrittenBesideThePictureWhileStdoutStaysAsWithout) {
  // 1766670000 seconds are 20447 days and 49200 seconds after 1970, hence the 2025-12-25T13:40:00Z
  // expected below. The variable has to stay set through the last run, or the two sheets could
  // carry different moments.
  const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1766670000");
  // Each run has its own directory, so no file read below can be left over from another run.
  const ScratchDirectory plain, withSheet, again;
  const ProgramRun reference = runProgram(plain.path(), JOB);
  const ProgramRun run = runWith(withSheet.path(), {"--sheet=job.html"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, reference.output);
  EXPECT_EQ(run.errors, reference.errors);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both bitmaps.
  EXPECT_TRUE(readFile(withSheet.path() / "qorv.bmp") == readFile(plain.path() / "qorv.bmp"));

  const std::string sheet = readFile(withSheet.path() / "job.html");
  EXPECT_TRUE(sheet.starts_with("<!DOCTYPE html>\n<html lang=\"ru\">"));
  EXPECT_THAT(
      sheet,
      HasSubstr("<time datetime=\"2025-12-25T13:40:00Z\">2025-12-25T13:40:00Z</time> · chipplan " CHIPPLAN_VERSION
                " · метод пути: greedy</p>"));
  EXPECT_THAT(sheet, HasSubstr("<code>X+0005Y+0020V345RПСПУС</code>"));
  // The greedy route is the one taken here, so there is no second route to draw.
  EXPECT_THAT(sheet, Not(HasSubstr("class=\"other-leg\"")));
  // The last chip, (200, 10), lies below the base hole (35, 16): said in
  // Russian on the sheet, in English on standard error.
  EXPECT_THAT(sheet, HasSubstr("<tr class=\"warning\"><td></td><td colspan=\"3\"><span class=\"mark\">⚠</span> "
                               "Последняя микросхема ниже базового отверстия"));

  EXPECT_EQ(runWith(again.path(), {"--sheet=job.html"}).exitCode, 0);
  EXPECT_TRUE(readFile(again.path() / "job.html") == sheet) << "the same job at the same moment, other bytes";
}

TEST(SheetRun, UnderTheShortestRouteTheGreedyOneIsCompared) {
  const ScratchDirectory directory;
  EXPECT_EQ(runWith(directory.path(), {"--route=shortest", "--sheet=job.html"}).exitCode, 0);
  const std::string sheet = readFile(directory.path() / "job.html");
  EXPECT_THAT(sheet, HasSubstr("метод пути: shortest"));
  // Both orders travel 14 + 160 + 165 from the base hole and back.
  EXPECT_THAT(sheet, HasSubstr("Длина пути стола по жадному маршруту\u00A0:</td><td>339<"));
  // The greedy travel of 339 less the shortest of 339 saves nothing; the row is written even so.
  EXPECT_THAT(sheet, HasSubstr("Экономия\u00A0:</td><td>0 (0.0 %)<"));
  // The greedy route's first leg, from the base hole (35, 16) to the chip at (40, 30), in table
  // coordinates. It is drawn although the saving is zero.
  EXPECT_THAT(sheet, HasSubstr("<line class=\"other-leg\" x1=\"35\" y1=\"16\" x2=\"40\" y2=\"30\"/>"));
}

TEST(SheetRun, NamesTheJobFileTheJobCameFrom) {
  const ScratchDirectory directory;
  // An ASSERT, since the second run has no job to load without this file. The ampersand in the
  // name makes the last check cover HTML escaping.
  ASSERT_EQ(runWith(directory.path(), {"--save-job=board&1.csv"}).exitCode, 0);
  ASSERT_EQ(
      runWith(directory.path(), {"--job=board&1.csv", "--sheet=job.html"}, AnswerScript::atReview().noError().enter(2))
          .exitCode,
      0);
  EXPECT_THAT(readFile(directory.path() / "job.html"), HasSubstr("файл задания: board&amp;1.csv"));
}

TEST(SheetRun, ARunThatStopsLeavesTheOldSheet) {
  // One stop comes while the answers are still being read, the other only after they have all been
  // accepted.
  const std::pair<std::string, int> stops[] = {
      {AnswerScript(2, "35 16").line("abc"), 106},                             // an answer that is no number
      {AnswerScript(1, "32768 0").chip(10, 10, 1, 0).noError().enter(), 201},  // a base hole beyond the plot
  };
  for (const auto& [input, code] : stops) {
    const ScratchDirectory directory;
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the program starts.
    std::ofstream(directory.path() / "job.html") << "an older sheet";
    EXPECT_EQ(runWith(directory.path(), {"--sheet=job.html"}, input).exitCode, code);
    EXPECT_EQ(readFile(directory.path() / "job.html"), "an older sheet");
  }
}

TEST(SheetRun, ASheetThatCannotBeWrittenStopsLikeTheOtherFiles) {
  const ScratchDirectory directory;
  // A directory under the sheet's name makes the write fail even for root, whom file permissions
  // would not stop. Its error, EISDIR, is 21 on Linux, printed below with three digits.
  fs::create_directory(directory.path() / "job.html");
  const ProgramRun run = runWith(directory.path(), {"--sheet=job.html"});
  EXPECT_EQ(run.exitCode, 21);
  EXPECT_TRUE(run.output.ends_with("Runtime error 021 at 0000:0000.\n"));
}

TEST(SheetRun, ASourceDateEpochThatIsNoCountOfSecondsIsAUsageError) {
  const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "yesterday");
  const ScratchDirectory directory;
  const ProgramRun run = runWith(directory.path(), {"--sheet=job.html"});
  EXPECT_EQ(run.exitCode, 64);
  // Empty output shows that the variable is checked before the first question is asked.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "chipplan: SOURCE_DATE_EPOCH 'yesterday' is not a count of seconds from 1970 to 9999\n");
  EXPECT_FALSE(fs::exists(directory.path() / "qorv.bmp"));
  // Only the sheet records the moment.
  EXPECT_EQ(runProgram(directory.path(), JOB).exitCode, 0);
}

}  // namespace
}  // namespace chipplan
