// Whole boards split into jobs through the real program: the example board
// gives its jobs and report, every job's file plans to the travel the split
// reported, and a split that cannot be written writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;
using support::ProgramRun;
using support::readFile;
using support::runProgram;
using support::ScratchDirectory;

// An absolute source directory matters here: the program runs inside a scratch directory, from
// which a relative path would not reach the examples.
const fs::path EXAMPLES = fs::path(CHIPPLAN_SOURCE_DIR) / "examples";

ProgramRun runWith(const fs::path& directory, std::vector<std::string> arguments) {
  return runProgram(directory, "", {.arguments = std::move(arguments)});
}

// Only the prefix of the job files varies, so the example board is mapped to the table the same
// way in each test that uses it, and the job numbers listed for U43 and U1 further down agree with
// the report pinned first.
std::vector<std::string> exampleSplit(const std::string& prefix) {
  return {"--job=" + (EXAMPLES / "whole-board.pos").string(), "--scale=2",        "--base-ref=H1", "--base-hole=5,5",
          "--types=" + (EXAMPLES / "types.csv").string(),     "--split=" + prefix};
}

// Collects the first capture group of each match in text order, so a pattern needs a group; no
// match gives an empty vector. Matches do not overlap: a pattern that takes the newlines on both
// sides of a row uses up the one the next row would need, which is harmless while it fits a single
// row.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto m = std::sregex_iterator(text.begin(), text.end(), re); m != std::sregex_iterator(); ++m)
    found.push_back((*m)[1]);
  return found;
}

// Names one level deep, directories included, in a fixed order that directory iteration itself
// does not promise.
std::set<std::string> filesIn(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

// Follows the split from its report to the job files and to fresh runs on those files. If the
// pinned numbers change they must still add up: 20 + 29 + 23 chips are the board's 72, 453 + 814 +
// 765 is the total of 2032, and 2032 lies 33 above the bound of 1999, which is 1.65%, shown as
// 1.7%.
TEST(SplitRun, TheExampleBoardIsSplitIntoThreeJobsThatPlanToTheTravelReported) {
  const ScratchDirectory directory;
  const ProgramRun run = runWith(directory.path(), exampleSplit("board"));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(cp866ToUtf8(run.output),
            "Разбиение платы на задания: микросхем 72, заданий 3\n"
            "Задание 1 (board-1.csv): микросхем 20, путь стола 453\n"
            "  обозначения: U43 U45 U46 U47 U49 U50 U51 U52 U53 U56 U58 U60 U61 U63 U64 U65\n"
            "    U67 U68 U69 U71\n"
            "  коды типов: 21 30 40\n"
            "Задание 2 (board-2.csv): микросхем 29, путь стола 814\n"
            "  обозначения: U16 U20 U21 U22 U23 U24 U27 U28 U29 U30 U31 U32 U33 U34 U35 U36\n"
            "    U37 U38 U39 U40 U41 U42 U44 U54 U55 U59 U62 U70 U72\n"
            "  коды типов: 12 14 21 30 40\n"
            "Задание 3 (board-3.csv): микросхем 23, путь стола 765\n"
            "  обозначения: U1 U2 U3 U4 U5 U6 U7 U8 U9 U10 U11 U12 U13 U14 U15 U17 U18 U19\n"
            "    U25 U26 U48 U57 U66\n"
            "  коды типов: 14 30 40\n"
            "Общий путь стола : 2032\n"
            "Нижняя граница   : 1999  (не более чем на 1.7% выше оптимума)\n"
            "Простое разбиение по порядку файла : 2290\n");
  EXPECT_EQ(filesIn(directory.path()), (std::set<std::string>{"board-1.csv", "board-2.csv", "board-3.csv"}));

  // Every chip in exactly one job, each job with the same base hole, and
  // each planned on its own to the travel the split reported.
  std::multiset<std::string> designators;
  // One number for each job line, here 453, 814 and 765. The total line does not match, since a
  // colon stands between its words and its number.
  const std::vector<std::string> travels = matches(cp866ToUtf8(run.output), "путь стола (\\d+)");
  for (int k = 1; k <= 3; ++k) {
    const std::string job = "board-" + std::to_string(k) + ".csv";
    const std::string text = readFile(directory.path() / job);
    // The rows of a job file carry no designators, only its comments do. In a multiset a chip that
    // went to two jobs counts twice and spoils the comparison with U1 to U72.
    for (const std::string& d : matches(text, "# chip \\d+: (\\S+)\n")) designators.insert(d);
    EXPECT_NE(text.find("\nchip,x,y,typeCode,keyFlag\n0,5,5,0,0\n"), std::string::npos) << text;
    const ProgramRun planned = runWith(directory.path(), {"--job=" + job, "--route=shortest", "--snapshot=/dev/null"});
    ASSERT_EQ(planned.exitCode, 0) << planned.errors;
    // Comparing whole vectors also requires the travel line to appear exactly once. Job 1 is at
    // index 0.
    EXPECT_EQ(matches(cp866ToUtf8(planned.output), "базового отверстия и обратно[^:]*: +(\\d+)\n"),
              std::vector<std::string>{travels[static_cast<std::size_t>(k - 1)]});
  }
  std::multiset<std::string> expected;
  for (int u = 1; u <= 72; ++u) expected.insert("U" + std::to_string(u));
  EXPECT_EQ(designators, expected);

  // A job of the split, split again, is its one job, its chips named by its comments.
  const ProgramRun again = runWith(directory.path(), {"--job=board-1.csv", "--split=again"});
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  EXPECT_NE(cp866ToUtf8(again.output)
                .find("Задание 1 (again-1.csv): микросхем 20, путь стола 453\n"
                      "  обозначения: U43 U45 U46 U47 U49 U50 U51 U52 U53 U56 U58 U60 U61 U63 U64 U65\n"),
            std::string::npos)
      << cp866ToUtf8(again.output);
  // Byte for byte the same: splitting a job that already fits changes nothing, and the prefix it
  // was written under leaves no trace in its text.
  EXPECT_EQ(readFile(directory.path() / "again-1.csv"), readFile(directory.path() / "board-1.csv"));
}

// Listed with --split, each part gets the job its chip goes to, and no
// file is written.
TEST(SplitRun, ListedPartsNameTheirJobs) {
  const ScratchDirectory directory;
  std::vector<std::string> arguments = exampleSplit("board");
  arguments.push_back("--list-parts");
  const ProgramRun run = runWith(directory.path(), arguments);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(filesIn(directory.path()).empty());
  EXPECT_EQ(run.output.substr(0, run.output.find('\n')),
            "designator\tvalue\tpackage\tside\tx mm\ty mm\trotation\ttable x\ttable y\tkey\tchip\tjob");
  EXPECT_EQ(matches(run.output, "\nU43\t[^\n]*\tyes\t(\\d+)\n"), std::vector<std::string>{"1"});
  EXPECT_EQ(matches(run.output, "\nU1\t[^\n]*\tyes\t(\\d+)\n"), std::vector<std::string>{"3"});
  // The empty group tells a row with an empty job field from no row at all: the first gives one
  // empty string, the second an empty vector.
  EXPECT_EQ(matches(run.output, "\nC1\t[^\n]*\t()\n"), std::vector<std::string>{""});
}

// The file is read for the list and again for the split; what it says is
// told once.
TEST(SplitRun, ListedPartsWithTheirJobsTellTheFilesNotesOnce) {
  const ScratchDirectory directory;
  std::ofstream(directory.path() / "board.csv") << "Ref,Val,Package,PosX,PosY,Rot,Side,Code\n"
                                                   "U1,x,DIP,10,10,0,top,12\n"
                                                   ",x,DIP,20,20,0,top,13\n"
                                                   "U3,x,DIP,30,10,0,top,14\n";
  const ProgramRun run = runWith(directory.path(), {"--job=board.csv", "--scale=1", "--split=part", "--list-parts"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "chipplan: board.csv:3: a row without a designator, left out\n");
  EXPECT_EQ(matches(run.output, "\nU3\t[^\n]*\tyes\t(\\d+)\n"), std::vector<std::string>{"1"});
}

// A saved job of 45 chips: more rows than one job takes, split into two by
// their numbers in the file.
TEST(SplitRun, ASavedJobOfFortyFiveChipsBecomesTwoJobs) {
  const ScratchDirectory directory;
  std::ofstream job(directory.path() / "whole.csv");
  job << "chip,x,y,typeCode,keyFlag\n0,0,0,,\n";
  // Positions are scattered but repeatable and stay within 0..249. Chip 7 gets X 259 % 250 = 9, Y
  // 637 % 250 = 137 and type code 3. As 37 shares no factor with 250, no two of these chips have
  // the same X.
  for (int k = 1; k <= 45; ++k) job << k << ',' << (k * 37) % 250 << ',' << (k * 91) % 250 << ',' << k % 4 << ",0\n";
  // The stream lives to the end of the test, so it is closed by hand; otherwise rows could still
  // be in its buffer when the program starts.
  job.close();
  const ProgramRun run = runWith(directory.path(), {"--job=whole.csv", "--split=part"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string report = cp866ToUtf8(run.output);
  EXPECT_NE(report.find("микросхем 45, заданий 2\n"), std::string::npos) << report;
  // Each job's numbers run from its label, over wrapped lines, to its type codes.
  std::multiset<std::string> numbers;
  for (std::size_t at = report.find("номера в файле:"); at != std::string::npos;
       at = report.find("номера в файле:", at + 1)) {
    const std::string list = report.substr(at, report.find("коды типов", at) - at);
    for (const std::string& n : matches(list, "(\\d+)")) numbers.insert(n);
  }
  EXPECT_EQ(numbers.size(), 45u);
  // As many distinct numbers as numbers in all means that no chip is in both jobs.
  EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 45u);
  EXPECT_TRUE(fs::exists(directory.path() / "part-1.csv"));
  EXPECT_TRUE(fs::exists(directory.path() / "part-2.csv"));
}

// --sheet beside --split: the board's one sheet, committed with the jobs,
// and the report as without it.
TEST(SplitRun, WithSheetTheBoardsSheetIsWrittenBesideTheJobs) {
  const ScratchDirectory plain, withSheet;
  for (const fs::path& path : {plain.path(), withSheet.path()}) {
    std::ofstream job(path / "whole.csv");
    job << "chip,x,y,typeCode,keyFlag\n0,0,0,,\n";
    for (int k = 1; k <= 45; ++k) job << k << ',' << (k * 37) % 250 << ',' << (k * 91) % 250 << ',' << k % 4 << ",0\n";
  }
  const ProgramRun without = runWith(plain.path(), {"--job=whole.csv", "--split=part"});
  const ProgramRun run = runWith(withSheet.path(), {"--job=whole.csv", "--split=part", "--sheet=board.html"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output, without.output);
  const std::string sheet = readFile(withSheet.path() / "board.html");
  EXPECT_NE(sheet.find("<h1>Лист платы</h1>"), std::string::npos);
  EXPECT_EQ(matches(sheet, "<h3>.*?(Задание \\d+)</h3>"), (std::vector<std::string>{"Задание 1", "Задание 2"}));
  EXPECT_NE(sheet.find("<code>part-2.csv</code>"), std::string::npos);
  EXPECT_NE(sheet.find("class=\"leg job-2\""), std::string::npos);
  EXPECT_TRUE(fs::exists(withSheet.path() / "part-2.csv"));
}

// Two copies of a small board in one file: refused as listed twice, a panel
// with --panel, its copies named @2; --repeat steps copies of its own.
TEST(SplitRun, APanelNamesItsCopiesAndRepeatStepsMore) {
  const ScratchDirectory directory;
  std::ofstream(directory.path() / "panel.pos") << "## Unit = mm, Angle = deg.\n"
                                                   "# Ref Val Package PosX PosY Rot Side\n"
                                                   "H1 Hole Hole_3mm 0 0 0 top\n"
                                                   "U1 LM358 SOIC-8 10 10 0 top\n"
                                                   "U2 LM358 SOIC-8 20 15 0 top\n"
                                                   "H1 Hole Hole_3mm 50 0 0 top\n"
                                                   "U1 LM358 SOIC-8 60 10 0 top\n"
                                                   "U2 LM358 SOIC-8 70 15 180 top\n";
  std::ofstream(directory.path() / "types.csv") << "LM358,30\n";
  const std::vector<std::string> mapping = {"--job=panel.pos", "--scale=1", "--types=types.csv"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), mapping.begin(), mapping.end());
    return runWith(directory.path(), more);
  };
  const ProgramRun refused = with({"--base-ref=H1", "--base-hole=10,10", "--split=a"});
  EXPECT_EQ(refused.exitCode, 65);
  EXPECT_NE(refused.errors.find("panel.pos:7: U1 is listed twice (first on line 4)"), std::string::npos)
      << refused.errors;

  const ProgramRun panel = with({"--panel", "--base-ref=H1@2", "--base-hole=60,10", "--split=b"});
  ASSERT_EQ(panel.exitCode, 0) << panel.errors;
  EXPECT_NE(cp866ToUtf8(panel.output).find("обозначения: U1 U2 U1@2 U2@2\n"), std::string::npos);
  // Measured from the second H1: the first copy lies 50 to its left.
  const std::string job = readFile(directory.path() / "b-1.csv");
  // With H1@2 at (50, 0) put on (60, 10), every part moves by (10, 10): U1 from (10, 10) to (20,
  // 20), U2@2 from (70, 15) to (80, 25). The rotation of 180 gives the last row its key flag 1.
  // The search for "chip," passes over the comment lines, where a space follows the word.
  EXPECT_EQ(job.substr(job.find("chip,")),
            "chip,x,y,typeCode,keyFlag\n0,60,10,0,0\n1,20,20,30,0\n2,30,25,30,0\n3,70,20,30,0\n4,80,25,30,1\n");

  // The file's two copies are stepped together, so the step of 100 makes @3 and @4, numbered on
  // from the copies already there. U2@4 is the farthest, at X 70 + 10 + 100 = 180, still on the
  // table.
  const ProgramRun repeated =
      with({"--panel", "--base-ref=H1", "--base-hole=10,10", "--repeat=2x1", "--pitch=100,0", "--split=c"});
  ASSERT_EQ(repeated.exitCode, 0) << repeated.errors;
  EXPECT_NE(cp866ToUtf8(repeated.output).find("обозначения: U1 U2 U1@2 U2@2 U1@3 U2@3 U1@4 U2@4\n"), std::string::npos)
      << cp866ToUtf8(repeated.output);

  // The third step adds 200, so U1 of the sixth copy lands at X 60 + 10 + 200 = 270, past 250. One
  // part off the table refuses the whole split: d-1.csv is not made, though the earlier copies
  // fit.
  const ProgramRun offTable =
      with({"--panel", "--base-ref=H1", "--base-hole=10,10", "--repeat=3x1", "--pitch=100,0", "--split=d"});
  EXPECT_EQ(offTable.exitCode, 65);
  EXPECT_NE(offTable.errors.find("U1@6 lands at (270, 20) on the table, outside 0..250"), std::string::npos)
      << offTable.errors;
  EXPECT_FALSE(fs::exists(directory.path() / "d-1.csv"));
}

TEST(SplitRun, ABoardOfMoreThanAThousandChipsIsRefused) {
  const ScratchDirectory directory;
  std::ofstream job(directory.path() / "huge.csv");
  job << "chip,x,y,typeCode,keyFlag\n0,0,0,,\n";
  // One chip past the limit. Chips 250 apart share an X but differ by 50 in Y, so no two share a
  // position and the count is the one thing to refuse.
  for (int k = 1; k <= 1001; ++k) job << k << ',' << k % 250 << ',' << k / 5 % 250 << ",1,0\n";
  job.close();
  const ProgramRun run = runWith(directory.path(), {"--job=huge.csv", "--split=h"});
  EXPECT_EQ(run.exitCode, 65);
  EXPECT_EQ(run.errors, "chipplan: huge.csv: 1001 chips: a board split into jobs takes at most 1000 [65]\n");
  EXPECT_EQ(filesIn(directory.path()), std::set<std::string>{"huge.csv"});
}

// Each case runs in a fresh directory holding the same obstacles and must end with the names it
// began with, so files written before the trouble was met are caught as well as a wrong message.
TEST(SplitRun, WhatCannotBeSplitOrWrittenLeavesEveryFileAsItWas) {
  struct Case {
    const char* what;
    const char* job;
    std::vector<std::string> arguments;
    int exitCode;
    const char* errorPart;
  };
  // Beside the directory in-2.csv the first job could be written, and so could the jobs beside the
  // missing sheet directory; these cases show that the outputs appear together or not at all. The
  // 2s and the 21 are the system's own error numbers.
  const std::vector<Case> cases = {
      {"no job", "whole.csv", {"--split=j"}, 64, "option '--split' splits a whole board: it needs --job=FILE"},
      {"a program besides", "whole.csv", {"--job=whole.csv", "--split=j", "--program=p.txt"}, 64, "not with --program"},
      {"a sheet in a missing directory",
       "whole.csv",
       {"--job=whole.csv", "--split=j", "--sheet=nowhere/s.html"},
       2,
       "nowhere/s.html: No such file or directory"},
      {"a missing directory",
       "whole.csv",
       {"--job=whole.csv", "--split=nowhere/j"},
       2,
       "nowhere/j-1.csv: No such file or directory"},
      {"a directory in a job's place", "whole.csv", {"--job=whole.csv", "--split=in"}, 21, "in-2.csv: Is a directory"},
      {"a job left from a split into more",
       "whole.csv",
       {"--job=whole.csv", "--split=old"},
       64,
       "old-3.csv is left from an earlier split"},
      {"the job's own file",
       "j-1.csv",
       {"--job=j-1.csv", "--split=j"},
       64,
       "--job=j-1.csv and --split=j (j-1.csv) name the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDirectory directory;
    std::ofstream job(directory.path() / c.job);
    job << "chip,x,y,typeCode,keyFlag\n0,0,0,,\n";
    // X runs from 5 to 200 and Y from 245 down to 50, all on the table, and forty chips make two
    // jobs, so --split=in does reach in-2.csv.
    for (int k = 1; k <= 40; ++k) job << k << ',' << k * 5 << ',' << 250 - k * 5 << ",1,0\n";
    job.close();
    // Two jobs' worth: a third file is one of an earlier split.
    fs::create_directory(directory.path() / "in-2.csv");
    std::ofstream(directory.path() / "old-3.csv") << "kept\n";
    // A name that --split=old would overwrite. Its text shows whether that happened, which the
    // list of names cannot.
    std::ofstream(directory.path() / "old-1.csv") << "kept\n";
    const std::set<std::string> before = filesIn(directory.path());
    const ProgramRun run = runWith(directory.path(), c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    EXPECT_NE(run.errors.find(c.errorPart), std::string::npos) << run.errors;
    EXPECT_EQ(filesIn(directory.path()), before);
    EXPECT_EQ(readFile(directory.path() / "old-1.csv"), "kept\n");
  }
}

}  // namespace
}  // namespace chipplan
