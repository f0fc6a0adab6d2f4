// The shortest route through the real program on boards an operator lays
// out: chips on a diagonal or a line, with base holes to six decimals, and a
// base hole far off the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::AnswerScript;

using support::ProgramRun;
using support::runProgram;
using support::ScratchDirectory;

struct Chip {
  std::string x, y;
};

// The typed job: count, base hole, each chip with type code k and key up,
// no correction, then Enter for the report and for the closing message.
std::string jobOf(const std::string& baseHole, const std::vector<Chip>& chips) {
  AnswerScript job(static_cast<int>(chips.size()), baseHole);
  for (std::size_t k = 0; k < chips.size(); ++k) job.chip(chips[k].x, chips[k].y, static_cast<int>(k + 1), 0);
  return job.noError().enter(2);
}

std::string routeLine(const std::vector<int>& order) {
  std::string line;
  for (const int chip : order) line += std::string(chip < 10 ? 3 : 2, ' ') + std::to_string(chip);
  return line + "\n";
}

std::vector<int> inEntryOrder(int n) {
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = k + 1;
  return order;
}

std::string decimal(double v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Chips on a line, numbered out of order, and the base hole just beyond its
// low end: every shortest tour runs out to the far end and back, so the
// shortest orders are those whose positions rise and then fall. The first of
// them takes, until the far end, the lowest chip beyond the last one, then
// the chips left from the highest down.
std::vector<int> firstRiseAndFall(const std::vector<double>& x) {
  std::vector<int> order;
  std::vector<bool> taken(x.size(), false);
  const double farEnd = *std::max_element(x.begin(), x.end());
  double at = -1;
  bool turned = false;
  while (order.size() < x.size()) {
    std::size_t next = x.size();
    for (std::size_t k = 0; k < x.size(); ++k) {
      if (taken[k]) continue;
      if (turned ? next == x.size() || x[k] > x[next] : x[k] > at) {
        next = k;
        if (!turned) break;
      }
    }
    taken[next] = true;
    at = x[next];
    turned = turned || at == farEnd;
    order.push_back(static_cast<int>(next) + 1);
  }
  return order;
}

TEST(ShortestRouteRun, LinesAndDiagonalsGetTheFirstShortestRouteAtOnce) {
  struct Case {
    std::string name;
    std::string baseHole;
    std::vector<Chip> chips;
    std::vector<int> route;
    std::string travel;  // the table's travel, rounded to whole units
  };
  std::vector<Chip> diagonal, row, shuffledRow;
  std::vector<double> shuffledX;
  for (int k = 1; k <= 30; ++k) {
    const std::string t = std::to_string(8 * (k - 1));
    diagonal.push_back({t, t});
    row.push_back({t, "50"});
    // Positions 0..29 by steps of 7, eight units apart, to six decimals.
    shuffledX.push_back(8.0 * ((7 * k + 3) % 30) + 0.123456);
    shuffledRow.push_back({decimal(shuffledX.back()), "50.5"});
  }
  const Case cases[] = {
      // Out from chip 1 or chip 2 and back from chip 30 are equally long,
      // 464.000001; 1 2 3 ... 30 comes first.
      {"diagonal", "10.000001 10", diagonal, inEntryOrder(30), "464"},
      // Leaving the row anywhere left of 48 and coming back right of 152 is
      // as short as along it: 464.
      {"row, base hole aside", "100.000001 100", row, inEntryOrder(30), "464"},
      {"row entered out of order", "-0.000001 50.5", shuffledRow, firstRiseAndFall(shuffledX), "464"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDirectory directory;
    const ProgramRun run =
        runProgram(directory.path(), jobOf(c.baseHole, c.chips), {.arguments = {"--route=shortest"}});
    EXPECT_EQ(run.exitCode, 0);
    const std::string output = cp866ToUtf8(run.output);
    EXPECT_NE(output.find(support::ROUTE_HEADING + routeLine(c.route)), std::string::npos) << output;
    EXPECT_NE(output.find("Длина пути стола от базового отверстия и обратно, которую сокращает маршрут :    " +
                          c.travel + "\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("Поиск прерван"), std::string::npos) << output;
  }
}

// Chips (1,6) (4,3) (5,0) (5,6) (0,1), base hole (10^30, 10^30): each leg to
// the base hole is 10^30 less the smaller coordinate of its chip, so
// 2 3 5 1 4 travels 2·10^30 + 9 and 1 2 3 5 4 one more. The plot cannot
// place such a base hole and stops the run, after the route is printed.
TEST(ShortestRouteRun, AFarBaseHoleGetsTheExactlyShortestRoute) {
  const ScratchDirectory directory;
  const std::string job = jobOf("1e30 1e30", {{"1", "6"}, {"4", "3"}, {"5", "0"}, {"5", "6"}, {"0", "1"}});
  const ProgramRun run = runProgram(directory.path(), job, {.arguments = {"--route=shortest"}});
  EXPECT_EQ(run.exitCode, 207);
  const std::string output = cp866ToUtf8(run.output);
  EXPECT_NE(output.find(support::ROUTE_HEADING + routeLine({2, 3, 5, 1, 4})), std::string::npos) << output;
  EXPECT_TRUE(output.ends_with("Runtime error 207 at 0000:0000.\n")) << output;
}

// So far off that the table's travel there and back is beyond the reals:
// the shortest route ends as the greedy one does, at the plot, its report
// without the travel it cannot hold.
TEST(ShortestRouteRun, ATravelBeyondTheRealsEndsAsTheGreedyRouteDoes) {
  const ScratchDirectory directory;
  const std::string job = jobOf("8.6e37 8.6e37", {{"20", "30"}, {"40", "50"}});
  const ProgramRun greedy = runProgram(directory.path(), job);
  const ProgramRun shortest = runProgram(directory.path(), job, {.arguments = {"--route=shortest"}});
  EXPECT_EQ(greedy.exitCode, 207);
  EXPECT_EQ(shortest.exitCode, 207);
  const auto lastLine = [](const std::string& errors) {
    return errors.substr(errors.rfind('\n', errors.size() - 2) + 1);
  };
  EXPECT_EQ(lastLine(shortest.errors), lastLine(greedy.errors)) << shortest.errors;
  EXPECT_EQ(shortest.output, greedy.output);
}

}  // namespace
}  // namespace chipplan
