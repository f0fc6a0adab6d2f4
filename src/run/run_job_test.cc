#include "run/run_job.h"

#include <gtest/gtest.h>

#include <vector>

#include "run/fatal_stop.h"
#include "support/fake_console.h"

namespace chipplan {
namespace {

using testing::FakeConsole;

class RecordingPrograms : public ExternalProgram {
 public:
  explicit RecordingPrograms(FakeConsole& console) : console_(console) {}
  void startExternalProgram(std::string_view fileName) override {
    console_.write("<start ");
    console_.write(fileName);
    console_.write(">");
  }

 private:
  FakeConsole& console_;
};

struct JobRun {
  int exitCode;
  std::string output;
};

JobRun runWith(std::string input) {
  FakeConsole console(std::move(input));
  RecordingPrograms programs(console);
  const int code = runJob({console, programs});
  return {code, console.outputUtf8()};
}

TEST(RunJob, StartsTheExternalProgramThenClearsThenRunsEveryStage) {
  const JobRun run = runWith("0\n0 0\n0\n\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.output.starts_with("<start rk.com><clear>Введите количество микросхем : ")) << run.output;
  EXPECT_TRUE(run.output.ends_with("press enter key to continue\n")) << run.output;
}

TEST(RunJob, AFatalStopEndsWithItsLineAndCode) {
  struct Case {
    const char* input;
    const char* tail;
    int code;
  };
  const Case cases[] = {
      {"abc\n", "микросхем : Runtime error 106 at 0000:0000.\n", 106},
      {"40000\n", "микросхем : Runtime error 201 at 0000:0000.\n", 201},
      {"-32768\n0 0\n0\n", "(0-нет, 1-да)Runtime error 215 at 0000:0000.\n", 215},
      {"-1\n0 0\n0\n", "координатного стола\n\nRuntime error 201 at 0000:0000.\n", 201},
  };
  for (const auto& c : cases) {
    const JobRun run = runWith(c.input);
    EXPECT_TRUE(run.output.ends_with(c.tail)) << run.output;
    EXPECT_EQ(run.exitCode, c.code) << c.input;
  }
}

class FailingConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  void write(std::string_view text) override {
    if (text.starts_with("Runtime")) {
      FakeConsole::write(text);
      return;
    }
    if (++writes_ > 2) fatalStop(5);
    FakeConsole::write(text);
  }

 private:
  int writes_ = 0;
};

TEST(RunJob, ACodeBelowOneHundredHasLeadingZerosAndInterruptGives255) {
  FailingConsole console("1\n");
  RecordingPrograms programs(console);
  EXPECT_EQ(runJob({console, programs}), 5);
  EXPECT_TRUE(console.outputUtf8().ends_with("Runtime error 005 at 0000:0000.\n")) << console.outputUtf8();

  class InterruptedConsole : public FakeConsole {
    int readByte() override { throw Interrupted{}; }
  } interrupted;
  RecordingPrograms quiet(interrupted);
  EXPECT_EQ(runJob({interrupted, quiet}), 255);
  EXPECT_EQ(interrupted.outputUtf8().find("Runtime"), std::string::npos);
}

}  // namespace
}  // namespace chipplan
