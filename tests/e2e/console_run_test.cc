// The real program, run with scripted input in a scratch directory: every
// byte it prints and its exit code.
#include <gtest/gtest.h>

#include <filesystem>

#include "snapshot/snapshot.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::AnswerScript;

using support::runProgram;
using support::ScratchDirectory;

using support::BASE_PROMPT;
using support::CODE_PROMPT;
using support::COUNT_PROMPT;
using support::ERROR_QUESTION;
using support::KEY_PROMPT;
using support::ROUTE_HEADING;
using support::TABLE_TOP;
using support::xPrompt;
using support::yPrompt;
const std::string CHIP = CODE_PROMPT + KEY_PROMPT;
std::string lengths(const char* planned, const char* entryOrder) {
  return std::string("Длина оптимизированного пути : ") + planned + "\nДлина исходного пути : " + entryOrder +
         "\n\npress enter key to continue\n";
}
std::string chipPrompts(int k) { return xPrompt(k) + yPrompt(k) + CHIP; }

struct Case {
  const char* name;
  std::string input;
  std::string output;  // UTF-8 for the reader; the program writes CP866
  int exitCode;
};

std::vector<Case> cases() {
  return {
      {"short dialogue with rejected answers", "1\n35 16\n300\n40\n30\n12\n2\n0\n0\n\n",
       COUNT_PROMPT + BASE_PROMPT + xPrompt(1) + chipPrompts(1) + KEY_PROMPT + TABLE_TOP +
           "    1        40       30     12       ключ вверх\n" + ERROR_QUESTION + ROUTE_HEADING + "   1\n" +
           "X+0080Y+0032SСУ2ПСПУС\nX+0005Y+0020V012SПСПУС\nX-0005Y-0020SСУ2ПСKHПУС\n" + lengths("    40", "    40"),
       0},
      {"two chips visited out of order",
       AnswerScript(2, "35 16").chip(200, 10, 12, 0).chip(40, 30, 345, 1).noError().line("anything typed before Enter"),
       COUNT_PROMPT + BASE_PROMPT + chipPrompts(1) + chipPrompts(2) + TABLE_TOP +
           "    1       200       10     12       ключ вверх\n"
           "    2        40       30    345       ключ вниз\n" +
           ERROR_QUESTION + ROUTE_HEADING + "   2   1\n" +
           "X+0080Y+0032SСУ2ПСПУС\nX+0005Y+0020V345RПСПУС\nX+0226Y-0026V012SПСПУС\nX-0234Y-0006SСУ2ПСKHПУС\n" +
           lengths("   200", "   360"),
       0},
      {"four chips, nearest first, a tie broken by the column sum",
       AnswerScript(4, "0 0")
           .chip(40, 40, 1, 0)
           .chip(0, 10, 2, 1)
           .chip(5, 50, 3, 0)
           .chip(10, 0, 4, 1)
           .noError()
           .enter(),
       COUNT_PROMPT + BASE_PROMPT + chipPrompts(1) + chipPrompts(2) + chipPrompts(3) + chipPrompts(4) + TABLE_TOP +
           "    1        40       40      1       ключ вверх\n"
           "    2         0       10      2       ключ вниз\n"
           "    3         5       50      3       ключ вверх\n"
           "    4        10        0      4       ключ вниз\n" +
           ERROR_QUESTION + ROUTE_HEADING + "   4   2   3   1\n" +
           "X+0000Y+0000SСУ2ПСПУС\nX+0013Y+0000V004RПСПУС\nX-0013Y+0013V002RПСПУС\n"
           "X+0005Y+0055V003SПСПУС\nX+0050Y-0013V001SПСПУС\nX-0055Y-0055SСУ2ПСKHПУС\n" +
           lengths("    95", "   170"),
       0},
      {"no chips", AnswerScript(0, "35 16").noError().enter(),
       COUNT_PROMPT + BASE_PROMPT + TABLE_TOP + ERROR_QUESTION + ROUTE_HEADING + "\n" +
           "X+0080Y+0032SСУ2ПСПУС\nX-0000Y-0000SСУ2ПСKHПУС\n" + lengths("     0", "     0"),
       0},
      // The stop line on stdout; the stages' own tests pin each input that
      // stops them. An item past its limit is refused whole wherever it
      // would be cut, so that one typed number never becomes two wrong ones.
      {"an X of 66 characters", AnswerScript(1, "0 0").chip(std::string(63, '0') + "100", 30, 12, 0).noError().enter(),
       COUNT_PROMPT + BASE_PROMPT + xPrompt(1) + "Runtime error 106 at 0000:0000.\n", 106},
      {"a base hole X of 66 characters",
       AnswerScript(1, std::string(64, '0') + "35 16").chip(40, 30, 12, 0).noError().enter(),
       COUNT_PROMPT + BASE_PROMPT + "Runtime error 106 at 0000:0000.\n", 106},
      {"a review answer of 33 characters",
       AnswerScript(1, "35 16").chip(40, 30, 12, 0).line(std::string(32, '0') + "1").noError().enter(),
       COUNT_PROMPT + BASE_PROMPT + chipPrompts(1) + TABLE_TOP + "    1        40       30     12       ключ вверх\n" +
           ERROR_QUESTION + "Runtime error 106 at 0000:0000.\n",
       106},
      {"windows line ends", "1\r\n35 16\r\n40\r\n30\r\n12\r\n0\r\n0\r\n\r\n",
       COUNT_PROMPT + BASE_PROMPT + chipPrompts(1) + TABLE_TOP + "    1        40       30     12       ключ вверх\n" +
           ERROR_QUESTION + ROUTE_HEADING + "   1\n" +
           "X+0080Y+0032SСУ2ПСПУС\nX+0005Y+0020V012SПСПУС\nX-0005Y-0020SСУ2ПСKHПУС\n" + lengths("    40", "    40"),
       0},
  };
}

TEST(ConsoleRun, PrintsExactlyTheExpectedBytes) {
  for (const Case& c : cases()) {
    ScratchDirectory directory;
    const auto run = runProgram(directory.path(), c.input);
    EXPECT_EQ(cp866ToUtf8(run.output), c.output) << c.name;
    EXPECT_EQ(run.output, utf8ToCp866(c.output)) << c.name;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
  }
}

// A job file cut inside the job's data stops before anything is planned or
// saved (the dialogue's own test cuts it at every question); one that leaves
// out only the last answer and the Enter presses still runs to its end.
TEST(ConsoleRun, AJobCutShortStopsWithNothingSaved) {
  const std::string stop = "Runtime error 100 at 0000:0000.\n";
  const AnswerScript answers = AnswerScript(1, "35 16").chip(40, 30, 12, 0);
  const std::string dialogue = COUNT_PROMPT + BASE_PROMPT + chipPrompts(1) + TABLE_TOP +
                               "    1        40       30     12       ключ вверх\n" + ERROR_QUESTION;
  const std::string report = ROUTE_HEADING + "   1\n" +
                             "X+0080Y+0032SСУ2ПСПУС\nX+0005Y+0020V012SПСПУС\nX-0005Y-0020SСУ2ПСKHПУС\n" +
                             lengths("    40", "    40");
  const Case cuts[] = {
      {"inside the base hole", AnswerScript(1, 35), COUNT_PROMPT + BASE_PROMPT + stop, 100},
      {"no review answer", answers, dialogue + report, 0},
      {"no final Enters", AnswerScript(answers).noError(), dialogue + report, 0},
  };
  for (const Case& c : cuts) {
    ScratchDirectory directory;
    const auto run = runProgram(directory.path(), c.input);
    EXPECT_EQ(run.output, utf8ToCp866(c.output)) << c.name << ":\n" << cp866ToUtf8(run.output);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(std::filesystem::exists(directory.path() / "qorv.bmp"), c.exitCode == 0) << c.name;
  }
}

// The example jobs, byte for byte as recorded; CI holds the six-chip run of a
// build without the optional packages to the same bytes.
TEST(ConsoleRun, ExampleJobsPrintTheirRecordedOutput) {
  const std::filesystem::path source(CHIPPLAN_SOURCE_DIR);
  for (const char* job : {"four-chips", "six-chips"}) {
    ScratchDirectory directory;
    const auto input = support::readFile(source / "examples" / (std::string(job) + ".txt"));
    const auto run = runProgram(directory.path(), input);
    EXPECT_EQ(run.output, support::readFile(source / "tests/e2e/examples" / (std::string(job) + ".stdout"))) << job;
    EXPECT_EQ(run.exitCode, 0) << job;
    EXPECT_EQ(std::filesystem::file_size(directory.path() / "qorv.bmp"), SNAPSHOT_SIZE) << job;
  }
}

}  // namespace
}  // namespace chipplan
