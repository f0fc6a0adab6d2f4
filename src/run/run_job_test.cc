/*
 * Runs runJob whole against a scripted console and in-memory screen, programs and files, then
 * compares what each of them recorded. The typed answers choose how far a run gets: a normal end,
 * an end without graphics, a fatal stop or a refused job file. Where the order of effects on two
 * ports matters, a test sends both into one log or samples one port while the other is being used.
 * The ports are held by reference, so each test declares them before the call and reads them after
 * it.
 */
#include "run/run_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "job/fatal_stop.h"
#include "job/placement_job.h"
#include "snapshot/snapshot.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/fake_console.h"
#include "support/memory_input_file.h"
#include "support/memory_output_file.h"
#include "support/memory_run_files.h"
#include "support/recording_diagnostics.h"
#include "support/recording_programs.h"
#include "support/recording_screen.h"

namespace chipplan {
namespace {

using support::AnswerScript;
using support::FakeConsole;
using support::MemoryOutputFile;
using support::MemoryRunFiles;
using support::RecordingPrograms;
using support::RecordingScreen;

// Each start shows in the console's output, so its place among the texts
// is checked too.
RecordingPrograms startsIn(FakeConsole& console) {
  // The callback keeps a reference to the console, so the console must outlive the returned
  // object.
  return RecordingPrograms([&console](const std::string& name) { console.write("<start " + name + ">"); });
}

struct JobRun {
  int exitCode;
  std::string output;
  std::vector<std::string> screenLog;
};

// A nonzero openStatus makes the screen refuse to open. Without a files argument the run writes to
// a local set that is dropped on return, so a test that looks at the files passes its own.
JobRun runWith(std::string input, std::int16_t openStatus = 0, MemoryRunFiles* files = nullptr) {
  FakeConsole console(std::move(input));
  RecordingPrograms programs = startsIn(console);
  RecordingScreen screen(openStatus);
  MemoryRunFiles ownFiles;
  const int code =
      runJob({.console = console, .programs = programs, .screen = screen, .files = files ? *files : ownFiles});
  return {code, console.outputUtf8(), screen.log};
}

TEST(RunJob, StartsTheExternalProgramThenClearsThenRunsEveryStage) {
  MemoryRunFiles files;
  // Zero chips is the shortest job that passes every stage. The second Enter answers the wait
  // after the closing message.
  const JobRun run = runWith(AnswerScript(0, "0 0").noError().enter(2), 0, &files);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.output.starts_with("<start rk.com><clear>Введите количество микросхем : ")) << run.output;
  // The second start is the last thing on the console, because the plot and the closing message go
  // to the screen.
  EXPECT_TRUE(run.output.ends_with("press enter key to continue\n<start rk.com>")) << run.output;
  EXPECT_EQ(files.written[RunFile::SNAPSHOT].bytes.size(), SNAPSHOT_SIZE);
  // The picture's file is written, then the closing message, the wait for
  // Enter and the screen's close.
  ASSERT_GE(run.screenLog.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(run.screenLog.end() - 2, run.screenLog.end()),
            (std::vector<std::string>{"text 40 40 " + support::SNAPSHOT_MESSAGE, "close"}));
}

TEST(RunJob, StartsTheExternalProgramOnceGraphicsModeIsEnteredBeforeDrawing) {
  FakeConsole console(AnswerScript(0, "0 0").noError().enter(2));
  RecordingScreen screen;
  // The starts go into the screen's own log, so one list holds the order of starts and screen
  // calls.
  RecordingPrograms programs([&screen](const std::string& name) { screen.log.push_back("start " + name); });
  MemoryRunFiles files;
  runJob({.console = console, .programs = programs, .screen = screen, .files = files});
  ASSERT_GE(screen.log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(screen.log.begin(), screen.log.begin() + 3),
            (std::vector<std::string>{"start rk.com", "open", "start rk.com"}));
  EXPECT_TRUE(screen.log[3].starts_with("line")) << screen.log[3];
}

TEST(RunJob, AFailedGraphicsStartEndsNormallyWithoutASnapshot) {
  MemoryRunFiles files;
  // One Enter is enough here: a screen that fails to open ends the run before the wait that
  // follows the closing message.
  const JobRun run = runWith(AnswerScript(0, "0 0").noError().enter(), -3, &files);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.output.ends_with("continue\nGraphics error:test screen error (-3)\n")) << run.output;
  EXPECT_EQ(run.screenLog, std::vector<std::string>{"open"}) << "nothing drawn";
  // The run passes a name whenever it writes the picture, so an empty one shows that step was not
  // reached.
  EXPECT_EQ(files.written[RunFile::SNAPSHOT].name, "");
}

// Once, with every file whole: right after the picture is read back and
// before the closing message, or where a run without graphics mode ends.
TEST(RunJob, TheFilesAreCommittedOnceAfterThePictureOrWhereTheRunEndsWithoutOne) {
  for (const std::int16_t openStatus : {std::int16_t{0}, std::int16_t{-3}}) {
    SCOPED_TRACE(openStatus);
    // Both passes get two Enters; the one without graphics ends before it needs the second.
    FakeConsole console(AnswerScript(0, "0 0").noError().enter(2));
    RecordingPrograms programs = startsIn(console);
    RecordingScreen screen(openStatus);
    MemoryRunFiles files;
    const MemoryOutputFile& picture = files.written[RunFile::SNAPSHOT];
    const MemoryOutputFile& sheet = files.written[RunFile::SHEET];
    // What the files held when the run committed them, and what the screen
    // had shown by then.
    bool pictureWhole = false;
    bool sheetWhole = false;
    std::size_t screenLogAtCommit = 0;
    // The state is sampled inside the commit, since after the run a file closed too late would
    // look the same as one closed in time.
    files.onCommit = [&] {
      pictureWhole = picture.closed && picture.bytes.size() == SNAPSHOT_SIZE;
      sheetWhole = sheet.closed;
      screenLogAtCommit = screen.log.size();
    };
    RunOptions options;
    options.files[RunFile::SHEET] = "job.html";
    EXPECT_EQ(
        runJob({.console = console, .programs = programs, .screen = screen, .files = files, .runTime = 1766670000},
               options),
        0);
    EXPECT_EQ(files.commits, 1);
    EXPECT_EQ(pictureWhole, openStatus == 0);
    EXPECT_TRUE(sheetWhole);
    if (openStatus == 0) {
      const auto closing = std::find_if(screen.log.begin(), screen.log.end(), [](const std::string& entry) {
        return entry.find("report saved") != std::string::npos;
      });
      ASSERT_NE(closing, screen.log.end());
      // Entries made before the commit have indexes below the size noted there. With 10 entries at
      // the commit, a message drawn afterwards stands at index 10 or later.
      EXPECT_LE(screenLogAtCommit, static_cast<std::size_t>(closing - screen.log.begin()));
    }
    EXPECT_EQ(sheet.name, "job.html");
    // The runTime of 1766670000 given above is this moment in UTC; finding it in the page shows
    // that the port's value reaches the sheet.
    EXPECT_NE(std::string(sheet.bytes.begin(), sheet.bytes.end()).find("2025-12-25T13:40:00Z"), std::string::npos);
  }
}

// Each stage's own test pins the inputs that stop it; here one stop, in the
// program after the route is shown, ends the run with its line and code.
TEST(RunJob, AFatalStopEndsWithItsLineAndCode) {
  // A count of -1 passes the dialogue and gives a route of no steps, so the heading is followed by
  // an empty line. The stop comes before the report, so no Enter is scripted.
  const JobRun run = runWith(AnswerScript(-1, "0 0").noError());
  EXPECT_TRUE(run.output.ends_with("координатного стола\n\nRuntime error 201 at 0000:0000.\n")) << run.output;
  EXPECT_EQ(run.exitCode, 201);
}

TEST(RunJob, ShowsTheJobAfterEachStageThatEnds) {
  using enum RunStage;
  struct Case {
    std::string input;
    std::int16_t openStatus;
    std::vector<RunStage> stages;
    int chipCount;  // as the last stage shown left it
  };
  // The last stage listed is the last one that ended, and the stop falls in the next. With -1
  // chips the list ends at ROUTE because the program stage stops; "abc" stops the dialogue itself,
  // so no stage is shown.
  const Case cases[] = {
      {AnswerScript(2, "5 5").chip(1, 2, 3, 0).chip(4, 4, 5, 1).noError().enter(2),
       0,
       {DIALOGUE, TRAVEL, ROUTE, PROGRAM, REPORT, PLOT, SNAPSHOT},
       2},
      // Nothing drawn: no plot.
      {AnswerScript(0, "0 0").noError().enter(), -3, {DIALOGUE, TRAVEL, ROUTE, PROGRAM, REPORT}, 0},
      {AnswerScript(-1, "0 0").noError(), 0, {DIALOGUE, TRAVEL, ROUTE}, -1},
      {"abc\n", 0, {}, 0},
  };
  for (const auto& c : cases) {
    FakeConsole console(c.input);
    RecordingPrograms programs = startsIn(console);
    RecordingScreen screen(c.openStatus);
    MemoryRunFiles files;
    std::vector<RunStage> stages;
    // Stays 0 when no stage ends, which is what the "abc" case expects.
    int chipCount = 0;
    runJob({.console = console,
            .programs = programs,
            .screen = screen,
            .files = files,
            .afterStage = [&](RunStage stage, const PlacementJob& job) {
              stages.push_back(stage);
              chipCount = job.chipCount;
            }});
    EXPECT_EQ(stages, c.stages) << c.input;
    EXPECT_EQ(chipCount, c.chipCount) << c.input;
  }
}

// The file's job goes straight to the review; the saved job is the one
// reviewed, and a file that cannot be run starts nothing.
TEST(RunJob, AJobFromAFileIsReviewedAndSavedOrRefusedBeforeTheStart) {
  // A null saved text marks the case where the file is refused; lines holds what the diagnostics
  // must receive.
  struct Case {
    const char* file;
    std::string input;
    int exitCode;
    const char* saved;
    // In the first case the review changes chip 1 from 40,30,12,0 to 41,30,12,1, and the saved
    // text must show the change. In the second, 400 stands on the file's third line, after the
    // header and row 0, hence job.csv:3.
    std::vector<std::string> lines;
  } const cases[] = {
      {"chip,x,y,typeCode,keyFlag\n0,35,16\n1,40,30,12,0\n",
       AnswerScript::atReview().correct(1, 41, 30, 12, 1).noError().enter(2),
       0,
       "0,35,16,0,0\n1,41,30,12,1\n",
       {}},
      {"chip,x,y,typeCode,keyFlag\n0,35,16\n1,400,30,12,0\n",
       "",
       65,
       nullptr,
       {"chipplan: job.csv:3: 400 is outside 0..250 (chip 1, x) [65]"}},
  };
  for (const Case& c : cases) {
    FakeConsole console(c.input);
    RecordingPrograms programs = startsIn(console);
    RecordingScreen screen;
    MemoryRunFiles files;
    files.read[RunFile::JOB] = support::MemoryInputFile("", c.file);
    const MemoryOutputFile& saved = files.written[RunFile::SAVED_JOB];
    support::RecordingDiagnostics diagnostics;
    RunOptions options;
    options.files[RunFile::JOB] = "job.csv";
    options.files[RunFile::SAVED_JOB] = "saved.csv";
    EXPECT_EQ(
        runJob({.console = console, .programs = programs, .screen = screen, .files = files, .diagnostics = diagnostics},
               options),
        c.exitCode);
    EXPECT_EQ(diagnostics.lines, c.lines);
    if (c.saved == nullptr) {
      // Refusal returns before the external program starts and the screen is cleared, so the
      // console gets nothing at all.
      EXPECT_EQ(console.output(), "");
      EXPECT_EQ(saved.name, "");
      continue;
    }
    // The review's heading follows the clear directly: the question for the number of chips is not
    // asked.
    EXPECT_TRUE(console.outputUtf8().starts_with("<start rk.com><clear>\n           Параметры"))
        << console.outputUtf8();
    EXPECT_EQ(saved.name, "saved.csv");
    EXPECT_TRUE(std::string(saved.bytes.begin(), saved.bytes.end()).ends_with(c.saved));
  }
}

// Lets two writes through and stops with code 5 from the third on, the start text being the first.
class FailingConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  void write(std::string_view text) override {
    // The stop report must get out uncounted: runJob writes it from a catch block, where another
    // stop would not be caught by the same try.
    if (text.starts_with("Runtime")) {
      FakeConsole::write(text);
      return;
    }
    if (++writes_ > 2) systemStop(5);
    FakeConsole::write(text);
  }

 private:
  int writes_ = 0;
};

TEST(RunJob, ACodeBelowOneHundredHasLeadingZerosAndInterruptGives255) {
  FailingConsole console("1\n");
  RecordingPrograms programs = startsIn(console);
  RecordingScreen screen;
  MemoryRunFiles files;
  EXPECT_EQ(runJob({.console = console, .programs = programs, .screen = screen, .files = files}), 5);
  EXPECT_TRUE(console.outputUtf8().ends_with("Runtime error 005 at 0000:0000.\n")) << console.outputUtf8();

  class InterruptedConsole : public FakeConsole {
    int readByte() override { throw Interrupted{}; }
  } interrupted;
  RecordingPrograms quiet = startsIn(interrupted);
  EXPECT_EQ(runJob({.console = interrupted, .programs = quiet, .screen = screen, .files = files}), 255);
  // The interrupt has its own handler, which returns the code and writes no stop lines.
  EXPECT_EQ(interrupted.outputUtf8().find("Runtime"), std::string::npos);
}

}  // namespace
}  // namespace chipplan
