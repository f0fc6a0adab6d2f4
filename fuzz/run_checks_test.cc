#include "run_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "program/table_program.h"
#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan::fuzz {
namespace {

namespace fs = std::filesystem;

// Every seed of the fuzzer and every input that once broke a rule (kept in
// fuzz/regressions/, a folder that exists once there has been one).
TEST(RunChecks, SeedsAndRegressionsKeepEveryRule) {
  int replayed = 0;
  for (const char* folder : {"examples", "fuzz/corpus", "fuzz/regressions"}) {
    const fs::path path = fs::path(CHIPPLAN_SOURCE_DIR) / folder;
    if (!fs::exists(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      EXPECT_EQ(checkRun(support::readFile(entry.path())), "") << entry.path();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

// The checker must accept what the real formatter writes at every magnitude,
// or the fuzzer reports noise instead of faults.
TEST(RunChecks, LinesOfEveryMagnitudeAreAccepted) {
  const double values[] = {0, 0.4, 6.7, 10, -0.5, -10, -30, 250, 1e9, -1e9, 1e15, 3e16, -7e20, 1e38, -1.7e38};
  const auto move = [](double d, double unit) { return std::string(displacementText(d, unit)); };
  for (const double a : values) {
    for (const double b : {0.0, -a, a / 3}) {
      const std::string approach = "X+" + move(a, APPROACH_COUNT_UNIT) + "Y+" + move(b, APPROACH_COUNT_UNIT);
      EXPECT_TRUE(isApproachLine(approach + std::string("SСУ2ПСПУС"_cp866))) << approach;
      const std::string moves = move(std::fabs(a), STEP_UNIT) + "Y-" + move(std::fabs(b), STEP_UNIT);
      EXPECT_TRUE(isChipLine("X-" + moves + "V250R" + std::string("ПСПУС"_cp866), Reach::ANY)) << moves;
      EXPECT_TRUE(isReturnLine("X-" + moves + std::string("SСУ2ПСKHПУС"_cp866), Reach::ANY)) << moves;
    }
  }
}

TEST(RunChecks, ProgramLineGrammarIsStrict) {
  enum Kind { APPROACH, CHIP, RETURN };
  struct Case {
    Kind kind;
    Reach reach;
    const char* utf8;
    bool accepted;
  };
  constexpr Reach BOARD = Reach::WITHIN_BOARD;
  constexpr Reach ANY = Reach::ANY;
  const Case cases[] = {
      {APPROACH, ANY, "X+0023Y+0023SСУ2ПСПУС", true},
      {APPROACH, ANY, "X+0-2-3Y+-23-0SСУ2ПСПУС", true},
      {APPROACH, ANY, "X+12345678901000000-16Y+0000SСУ2ПСПУС", true},
      {APPROACH, ANY, "X+023Y+0023SСУ2ПСПУС", false},    // a count of two places
      {APPROACH, ANY, "X+00-23Y+0023SСУ2ПСПУС", false},  // padded past three places
      {APPROACH, ANY, "X+00012Y+0023SСУ2ПСПУС", false},  // two remainder digits of a small count
      {APPROACH, ANY, "X+0028Y+0023SСУ2ПСПУС", false},   // a remainder of 8
      {APPROACH, ANY, "X+0-0-1Y+0000SСУ2ПСПУС", false},  // a count of -0
      {APPROACH, ANY, "X+0023Y+0023SСУ2ПС", false},
      {CHIP, BOARD, "X+0026Y+0042V007RПСПУС", true},
      {CHIP, BOARD, "X-0357Y-0000V999SПСПУС", true},
      {CHIP, BOARD, "X+0360Y+0042V007RПСПУС", false},  // a count past 250 / 7
      {CHIP, BOARD, "X-57134Y+0005V001SПСПУС", false},
      {CHIP, BOARD, "X+0028Y+0042V007RПСПУС", false},
      {CHIP, BOARD, "X+0026Y+0042V07RПСПУС", false},
      {CHIP, BOARD, "X+0026Y+0042V0070RПСПУС", false},
      {CHIP, BOARD, "X+0026Y+0042V007KПСПУС", false},
      {CHIP, ANY, "X-57134Y+0005V001SПСПУС", true},
      {CHIP, ANY, "X+12345678901000000-16Y+0000V001SПСПУС", true},
      {CHIP, ANY, "X+0-23Y+0005V001SПСПУС", false},  // a negative count
      {CHIP, ANY, "X+00058Y+0005V001SПСПУС", false},
      {RETURN, BOARD, "X-0300Y-0026SСУ2ПСKHПУС", true},
      {RETURN, BOARD, "X+0300Y-0026SСУ2ПСKHПУС", false},
      {RETURN, BOARD, "X-0300Y-0026SСУ2ПСПУС", false},
      {RETURN, BOARD, "X-0300Y-00260SСУ2ПСKHПУС", false},
      {RETURN, ANY, "X-57134Y-0005SСУ2ПСKHПУС", true},
  };
  for (const auto& c : cases) {
    const std::string line = utf8ToCp866(c.utf8);
    const bool accepted = c.kind == APPROACH ? isApproachLine(line)
                          : c.kind == CHIP   ? isChipLine(line, c.reach)
                                             : isReturnLine(line, c.reach);
    EXPECT_EQ(accepted, c.accepted) << c.utf8;
  }
}

}  // namespace
}  // namespace chipplan::fuzz
