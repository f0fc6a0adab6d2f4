// Jobs from files through the real program: a job saved with --save-job and
// given again with --job is the same run, a CAD placement file becomes the
// same job, and a file that cannot be run stops before anything happens.
#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "snapshot/snapshot.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"
#include "support/terminal_session.h"
#include "support/typed_job.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::AnswerScript;

namespace fs = std::filesystem;
using support::plantMarkingProgram;
using support::ProgramRun;
using support::readFile;
using support::runProgram;
using support::ScratchDirectory;

// Fixtures live in the source tree; the tests copy what they need into a scratch directory, so a
// run never writes beside the originals.
const fs::path TESTDATA = fs::path(CHIPPLAN_SOURCE_DIR) / "src/jobfile/testdata";

// Input defaults to empty, so a replay gets no typed answers: whatever it prints or writes comes
// from its arguments and files.
ProgramRun runWith(const fs::path& directory, std::vector<std::string> arguments, const std::string& input = "") {
  return runProgram(directory, input, {.arguments = std::move(arguments)});
}

// The copies keep their names because the tests pass them as relative arguments. copy_file throws
// when the source is missing or the target already exists, which fails the test at once.
void copyFixtures(const fs::path& directory, std::initializer_list<const char*> names) {
  for (const char* name : names) fs::copy_file(TESTDATA / name, directory / name);
}

// The console from the last review table on: what a replayed job must
// repeat of the typed one.
std::string fromTheReviewTable(const std::string& output) {
  // The constant is UTF-8 while the console output is code page 866, so it is converted before the
  // search. The search runs backwards because a correction prints the table again, and the last
  // one holds the values that were accepted.
  const std::string table = utf8ToCp866(support::TABLE_TOP);
  const std::size_t last = output.rfind(table);
  // This expectation does not end the function, so the return below still has to handle npos:
  // substr(npos) would throw. Two runs without a table would compare equal as empty strings, but
  // this line has failed by then.
  EXPECT_NE(last, std::string::npos) << cp866ToUtf8(output);
  return last == std::string::npos ? "" : output.substr(last);
}

// Holds file contents, not paths, so two runs are compared byte for byte.
struct Products {
  std::string program, picture;
};

// The program has the name the tests give with --program=program.txt, so a run compared here must
// have been started with that option. The picture's name is fixed and needs no option.
Products productsIn(const fs::path& directory) {
  return {readFile(directory / "program.txt"), readFile(directory / "qorv.bmp")};
}

// The size check keeps two empty or cut-off pictures from passing as equal. The pictures are
// compared inside EXPECT_TRUE so that a mismatch does not print their bytes.
void expectSameProducts(const Products& replayed, const Products& original) {
  EXPECT_EQ(replayed.program, original.program);
  EXPECT_EQ(replayed.picture.size(), SNAPSHOT_SIZE);
  EXPECT_TRUE(replayed.picture == original.picture);
}

// Chip 2 is typed with X 40 and corrected to 41.25, so its saved row must read 2,41.25,30,345,1.
// The base hole becomes row 0, with zeros for type code and key.
TEST(JobFileRun, ATypedJobSavedAndReplayedIsTheSameRun) {
  // With a correction, so the saved job is the reviewed one, not the first
  // answers.
  const std::string typed = AnswerScript(2, "35 16")
                                .chip(200, 10, 12, 0)
                                .chip(40, 30, 345, 1)
                                .correct(2, "41.25", 30, 345, 1)
                                .noError()
                                .enter(2);
  const ScratchDirectory first;
  const ProgramRun original = runWith(first.path(), {"--save-job=job.csv", "--program=program.txt"}, typed);
  // Fatal, because everything below compares against this run.
  ASSERT_EQ(original.exitCode, 0) << original.errors;
  EXPECT_EQ(readFile(first.path() / "job.csv"),
            "# chipplan job: chip 0 is the base hole; x, y in table units; keyFlag 0 key up, 1 key down\n"
            "chip,x,y,typeCode,keyFlag\n"
            "0,35,16,0,0\n"
            "1,200,10,12,0\n"
            "2,41.25,30,345,1\n");

  // A new directory holding nothing but the job: products found there can only come from the
  // replay.
  const ScratchDirectory second;
  fs::copy_file(first.path() / "job.csv", second.path() / "job.csv");
  const ProgramRun replayed = runWith(second.path(), {"--job=job.csv", "--program=program.txt"});
  EXPECT_EQ(replayed.exitCode, 0);
  // The same warnings too: chip 1 lies below the base hole.
  EXPECT_EQ(replayed.errors, original.errors);
  // Converted to UTF-8 so that a failure prints readable text.
  EXPECT_EQ(cp866ToUtf8(fromTheReviewTable(replayed.output)), cp866ToUtf8(fromTheReviewTable(original.output)));
  expectSameProducts(productsIn(second.path()), productsIn(first.path()));
}

// Typed at a terminal, saved, and the run ended with Ctrl-C at the report:
// the job replays from a pipe as the same answers typed into one run.
TEST(JobFileRun, AJobTypedAtATerminalIsSavedThroughAnInterruptAndReplays) {
  const ScratchDirectory terminal;
  {
    // With ECHO cleared the terminal does not repeat the typed keys in what the session reads. The
    // inner scope ends the session before the saved file is examined.
    support::TerminalSession session(terminal.path(), {.lflagCleared = ECHO, .arguments = {"--save-job=job.csv"}});
    session.type(support::typedJob());
    // Waiting for this text places the Ctrl-C at the report, after the review. Sent earlier, it
    // could interrupt the run before the job is saved.
    support::readUntil(session.master(), "press enter key to continue");
    session.type("\x03");
    EXPECT_EQ(session.exitCode(), 255);
  }
  EXPECT_EQ(readFile(terminal.path() / "job.csv"),
            "# chipplan job: chip 0 is the base hole; x, y in table units; keyFlag 0 key up, 1 key down\n"
            "chip,x,y,typeCode,keyFlag\n"
            "0,35,16,0,0\n"
            "1,45,50,7,1\n");

  const ScratchDirectory typed;
  // The two extra newlines take the piped run past the report to a normal exit, so it has products
  // to compare; the interrupted run serves only as the source of job.csv.
  const ProgramRun original = runWith(typed.path(), {"--program=program.txt"}, support::typedJob("\n\n"));
  ASSERT_EQ(original.exitCode, 0);
  const ScratchDirectory replay;
  fs::copy_file(terminal.path() / "job.csv", replay.path() / "job.csv");
  const ProgramRun replayed = runWith(replay.path(), {"--job=job.csv", "--program=program.txt"});
  EXPECT_EQ(replayed.exitCode, 0);
  EXPECT_EQ(fromTheReviewTable(replayed.output), fromTheReviewTable(original.output));
  expectSameProducts(productsIn(replay.path()), productsIn(typed.path()));
}

TEST(JobFileRun, AnImportedJobSavedAndReplayedIsTheSameRun) {
  const ScratchDirectory first;
  copyFixtures(first.path(), {"kicad.pos", "types.csv"});
  const ProgramRun imported =
      runWith(first.path(), {"--job=kicad.pos", "--scale=1", "--base-ref=H1", "--base-hole=10,10", "--types=types.csv",
                             "--save-job=board.csv", "--program=program.txt"});
  // Fatal, since the replay needs the board.csv saved here.
  ASSERT_EQ(imported.exitCode, 0) << imported.errors;
  EXPECT_EQ(imported.errors,
            "chipplan: kicad.pos: left out 3 parts: 2 that --chips does not select, 1 on the bottom side\n");
  EXPECT_NE(cp866ToUtf8(imported.output)
                .find(support::TABLE_TOP + "    1        30       60     12       ключ вверх\n"
                                           "    2        61       30     21       ключ вниз\n"),
            std::string::npos)
      << cp866ToUtf8(imported.output);

  const ScratchDirectory second;
  fs::copy_file(first.path() / "board.csv", second.path() / "board.csv");
  const ProgramRun replayed = runWith(second.path(), {"--job=board.csv", "--program=program.txt"});
  EXPECT_EQ(replayed.exitCode, 0);
  // The saved job holds just the chips that were kept, so the replay has no left-out parts to
  // report.
  EXPECT_EQ(replayed.errors, "");
  // The whole output is compared, not just the part from the review table: neither run has typed
  // answers that could make the beginnings differ.
  EXPECT_EQ(replayed.output, imported.output);
  expectSameProducts(productsIn(second.path()), productsIn(first.path()));
}

// The placement file the README and the guide run, byte for byte as recorded.
TEST(JobFileRun, TheExamplePlacementFilePrintsItsRecordedOutput) {
  const fs::path source(CHIPPLAN_SOURCE_DIR);
  const ScratchDirectory directory;
  for (const char* name : {"board.pos", "types.csv"})
    fs::copy_file(source / "examples" / name, directory.path() / name);
  const ProgramRun run = runWith(
      directory.path(), {"--job=board.pos", "--scale=2", "--base-ref=H1", "--base-hole=10,10", "--types=types.csv"});
  EXPECT_EQ(run.exitCode, 0);
  // A deliberate change to the console text or layout needs board.stdout recorded again.
  EXPECT_EQ(run.output, readFile(source / "tests/e2e/examples/board.stdout"));
  EXPECT_EQ(run.errors, "chipplan: board.pos: left out 2 parts: 2 that --chips does not select\n");
}

TEST(JobFileRun, AFileThatCannotBeRunListsEveryProblemAndDoesNothingElse) {
  const ScratchDirectory directory;
  copyFixtures(directory.path(), {"problems.pos", "types.csv"});
  plantMarkingProgram(directory.path());
  // The input would carry a run through the review to its end, so the stop must come from the file
  // and not from missing answers.
  const ProgramRun run = runWith(directory.path(),
                                 {"--job=problems.pos", "--scale=1", "--types=types.csv", "--base-at=100,-100",
                                  "--base-hole=10,10", "--save-job=saved.csv"},
                                 AnswerScript::atReview().noError().enter(2));
  EXPECT_EQ(run.exitCode, 65);
  EXPECT_EQ(run.output, "");
  // One message for each bad line, 4 to 8, in file order: the first problem does not hide the
  // rest. U5 is refused for its X alone, as 310 is past 250 while 60 is within range.
  EXPECT_EQ(run.errors,
            "chipplan: problems.pos:4: U2 at 90° cannot be placed key up or key down [65]\n"
            "chipplan: problems.pos:5: U3 has no type code: no line of types.csv matches its value 'TL431' or package "
            "'SOT-23' [65]\n"
            "chipplan: problems.pos:6: '12x.0000' is not a number (U4, X) [65]\n"
            "chipplan: problems.pos:7: U5 lands at (310, 60) on the table, outside 0..250 (move it with --base-hole or "
            "--base-at, or check --scale and --rotate) [65]\n"
            "chipplan: problems.pos:8: 'middle' is no side, top or bottom (U6) [65]\n");
  // Neither the picture nor the saved job may exist, nor started.txt, the trace of the planted
  // program.
  for (const char* name : {"qorv.bmp", "saved.csv", "started.txt"})
    EXPECT_FALSE(fs::exists(directory.path() / name)) << name;
}

TEST(JobFileRun, AFileThatCannotBeOpenedStopsWithItsReason) {
  const ScratchDirectory directory;
  const ProgramRun run = runWith(directory.path(), {"--job=missing.csv"});
  EXPECT_EQ(run.exitCode, 2);
  // Unlike a file with bad contents, which leaves standard output empty, this stop also prints a
  // runtime error there, with the same number as the exit code.
  EXPECT_EQ(run.output, "Runtime error 002 at 0000:0000.\n");
  EXPECT_EQ(run.errors, "chipplan: missing.csv: No such file or directory [2]\n");
}

// The saved job is the operator's work: a stop after the review leaves it.
TEST(JobFileRun, TheSavedJobOutlivesAStopAfterTheReview) {
  const ScratchDirectory first;
  // A base hole too far away to plot stops the run with 201 at the plot.
  const ProgramRun stopped =
      runWith(first.path(), {"--save-job=job.csv"}, AnswerScript(1, "40000 0").chip(10, 20, 5, 0).noError().enter(2));
  ASSERT_EQ(stopped.exitCode, 201);
  ASSERT_TRUE(fs::exists(first.path() / "job.csv"));

  const ScratchDirectory second;
  fs::copy_file(first.path() / "job.csv", second.path() / "job.csv");
  const ProgramRun replayed = runWith(second.path(), {"--job=job.csv"});
  // The far base hole is accepted from the saved job and stops the replay at the same point as the
  // typed run, after the review table.
  EXPECT_EQ(replayed.exitCode, 201);
  EXPECT_EQ(fromTheReviewTable(replayed.output), fromTheReviewTable(stopped.output));
}

TEST(JobFileRun, TwoOptionsNamingOneFileAreAUsageError) {
  // Each case pairs arguments with the error expected between the program's name and the help
  // hint. Files are matched by what the path leads to, not by spelling: ./job.csv and link.csv
  // both count as job.csv. The --sheet case shows that the message does not follow the order of
  // the arguments.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--job=job.csv", "--save-job=./job.csv"}, "--job=job.csv and --save-job=./job.csv name the same file"},
      {{"--job=job.csv", "--scale=1", "--types=link.csv"}, "--job=job.csv and --types=link.csv name the same file"},
      {{"--save-job=new.csv", "--program=new.csv"}, "--save-job=new.csv and --program=new.csv name the same file"},
      {{"--save-job=qorv.bmp"}, "--save-job=qorv.bmp and the picture qorv.bmp name the same file"},
      {{"--sheet=new.csv", "--save-job=new.csv"}, "--save-job=new.csv and --sheet=new.csv name the same file"},
      {{"--scale=1"}, "option '--scale' maps a placement file: it needs --job=FILE"},
      // Links whose targets are not there yet: the writer follows them.
      {{"--save-job=board.csv", "--program=dangling"},
       "--save-job=board.csv and --program=dangling name the same file"},
      {{"--program=picture"}, "--program=picture and the picture qorv.bmp name the same file"},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(error);
    const ScratchDirectory directory;
    // The job exists, so the --job cases fail for the clash of names and not for a missing file.
    fs::copy_file(TESTDATA / "saved-job.csv", directory.path() / "job.csv");
    fs::create_symlink("job.csv", directory.path() / "link.csv");
    fs::create_symlink("board.csv", directory.path() / "dangling");
    fs::create_symlink("qorv.bmp", directory.path() / "picture");
    plantMarkingProgram(directory.path());
    const ProgramRun run = runWith(directory.path(), arguments, support::TWO_CHIP_ANSWERS + "\n");
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "chipplan: " + error + "\nTry 'chipplan --help' for more information.\n");
    // None of these is created by the setup, so finding one means the run went on past its
    // arguments. board.csv and qorv.bmp would also show a write made through the dangling links.
    for (const char* name : {"qorv.bmp", "new.csv", "board.csv", "started.txt"})
      EXPECT_FALSE(fs::exists(directory.path() / name)) << name;
  }
}

}  // namespace
}  // namespace chipplan
