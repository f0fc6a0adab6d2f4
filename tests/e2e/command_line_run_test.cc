// The command line of the real program: what it prints for help, version
// and wrong options, and what each option changes about a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "snapshot/snapshot.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/option_run.h"
#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::AnswerScript;

namespace fs = std::filesystem;
using support::plantMarkingProgram;
using support::ProgramRun;
using support::readFile;
using support::runProgram;
using support::runWith;
using support::ScratchDirectory;

const std::string& JOB = support::TWO_CHIP_JOB;

// The table program as the console shows it: its lines are the only ones
// that start with an X.
std::string programLinesOf(const std::string& output) {
  std::string program;
  std::size_t start = 0;
  for (std::size_t end = output.find('\n'); end != std::string::npos; start = end + 1, end = output.find('\n', start))
    if (output[start] == 'X') program += output.substr(start, end + 1 - start);
  return program;
}

TEST(CommandLineRun, HelpAndVersionPrintAndDoNothingElse) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "Usage: chipplan [OPTION]...\n"},
      {{"-h"}, "Usage: chipplan [OPTION]...\n"},
      {{"--version"}, "chipplan " CHIPPLAN_VERSION "\n"},
      {{"-V"}, "chipplan " CHIPPLAN_VERSION "\n"},
  };
  for (const auto& [arguments, start] : cases) {
    SCOPED_TRACE(arguments[0]);
    const ScratchDirectory directory;
    plantMarkingProgram(directory.path());
    const ProgramRun run = runWith(directory.path(), arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.starts_with(start)) << run.output;
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(fs::exists(directory.path() / "qorv.bmp"));
    EXPECT_FALSE(fs::exists(directory.path() / "started.txt"));
  }
}

// The build tree's program names the documentation its configure wrote.
TEST(CommandLineRun, HelpNamesTheGuideOfTheBuildTree) {
  const ScratchDirectory directory;
  const ProgramRun run = runWith(directory.path(), {"--help"});
  const fs::path docs = fs::path(CHIPPLAN_BINARY).parent_path() / "docs";
  EXPECT_NE(run.output.find("\nFull documentation: man -l " + (docs / "chipplan.1").string() + ", and the guide " +
                            (docs / "guide.md").string() + "\n"),
            std::string::npos)
      << run.output;
}

TEST(CommandLineRun, AWrongCommandLineSaysSoAndExitsWith64) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "chipplan: unrecognized option '--bogus'"},
      {{"--route=fastest"}, "chipplan: invalid route 'fastest' (greedy or shortest)"},
      {{"--program"}, "chipplan: option '--program' requires an argument"},
      {{"--charset=latin-1"}, "chipplan: invalid charset 'latin-1' (auto, utf-8, koi8-r, cp1251, iso-8859-5 or cp866)"},
      {{"job.txt"}, "chipplan: extra operand 'job.txt'"},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(arguments[0]);
    const ScratchDirectory directory;
    plantMarkingProgram(directory.path());
    const ProgramRun run = runWith(directory.path(), arguments);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, error + "\nTry 'chipplan --help' for more information.\n");
    EXPECT_FALSE(fs::exists(directory.path() / "qorv.bmp"));
    EXPECT_FALSE(fs::exists(directory.path() / "started.txt"));
  }
}

TEST(CommandLineRun, TheProgramFileHoldsTheProgramLinesOfTheConsole) {
  const ScratchDirectory plain;
  const ProgramRun reference = runProgram(plain.path(), JOB);
  const std::string program = programLinesOf(reference.output);
  ASSERT_EQ(std::count(program.begin(), program.end(), '\n'), 4) << program;

  const ScratchDirectory directory;
  const ProgramRun run = runWith(directory.path(), {"--program=program.txt"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, reference.output);
  EXPECT_EQ(readFile(directory.path() / "program.txt"), program);

  // Through a link, the link's target is replaced and the link stays.
  const ScratchDirectory linked;
  std::ofstream(linked.path() / "target.txt") << "an older program, longer than the new one and then some more";
  fs::create_symlink("target.txt", linked.path() / "link.txt");
  EXPECT_EQ(runWith(linked.path(), {"--program", "link.txt"}).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(linked.path() / "link.txt"));
  EXPECT_EQ(readFile(linked.path() / "target.txt"), program);

  // To standard output, it comes at the commit, after the report.
  const ScratchDirectory streamed;
  const ProgramRun toStdout = runWith(streamed.path(), {"--program=/dev/stdout"});
  EXPECT_EQ(toStdout.exitCode, 0);
  EXPECT_EQ(toStdout.output, reference.output + program);
}

TEST(CommandLineRun, ASnapshotFileTakesThePictureInsteadOfQorvBmp) {
  const ScratchDirectory plain;
  runProgram(plain.path(), JOB);
  const std::string picture = readFile(plain.path() / "qorv.bmp");
  ASSERT_EQ(picture.size(), SNAPSHOT_SIZE);

  const ScratchDirectory directory;
  EXPECT_EQ(runWith(directory.path(), {"--snapshot=board.bmp"}).exitCode, 0);
  EXPECT_TRUE(readFile(directory.path() / "board.bmp") == picture);
  EXPECT_FALSE(fs::exists(directory.path() / "qorv.bmp"));
}

// Base hole (0, 100); chips 1 (100, 200), 2 (200, 200), 3 (100, 100). A tour
// and its reverse are equally long, so there are three tours:
//   base 1 2 3 base: 100 + 100 + 100 + 100 = 400
//   base 1 3 2 base: 100 + 100 + 100 + 200 = 500
//   base 2 1 3 base: 200 + 100 + 100 + 100 = 500
// The shortest is 1 2 3 (before its reverse 3 2 1), table travel 400; from
// the origin without the return it is 200 + 100 + 100 = 400. The greedy
// route from the origin takes chip 3 first (100 away) and travels 500.
TEST(CommandLineRun, TheShortestRouteOfAWorkedBoard) {
  const std::string job =
      AnswerScript(3, "0 100").chip(100, 200, 1, 0).chip(200, 200, 2, 1).chip(100, 100, 3, 0).noError().enter(2);
  const ScratchDirectory greedyDirectory;
  const ProgramRun greedy = runProgram(greedyDirectory.path(), job);
  ASSERT_NE(cp866ToUtf8(greedy.output).find(support::ROUTE_HEADING + "   3   1   2\n"), std::string::npos)
      << cp866ToUtf8(greedy.output);

  const ScratchDirectory directory;
  const ProgramRun run = runWith(directory.path(), {"--route=shortest", "--program=program.txt"}, job);
  EXPECT_EQ(run.exitCode, 0);
  const std::string output = cp866ToUtf8(run.output);
  EXPECT_NE(output.find(support::ROUTE_HEADING + "   1   2   3\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Длина пути стола от базового отверстия и обратно, которую сокращает маршрут :    400\n"
                        "Та же длина по жадному маршруту :    500\n"
                        "Экономия :    100\n"
                        "Длина оптимизированного пути от нуля стола, без возврата :    400\n"
                        "Длина исходного пути от нуля стола, без возврата :    400\n"
                        "\npress enter key to continue\n"),
            std::string::npos)
      << output;
  // The program moves through the chips in that order and back.
  EXPECT_EQ(cp866ToUtf8(readFile(directory.path() / "program.txt")),
            "X+0000Y+0222SСУ2ПСПУС\n"
            "X+0142Y+0142V001SПСПУС\n"
            "X+0142Y+0000V002RПСПУС\n"
            "X-0142Y-0142V003SПСПУС\n"
            "X-0142Y-0000SСУ2ПСKHПУС\n");
}

}  // namespace
}  // namespace chipplan
