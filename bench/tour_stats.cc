// Solve times, peak memory and table travel of the shortest tour on the
// benchmark boards (bench/tour_boards.h), against the greedy route that a
// run plans from the origin, each closed at the base hole.
//   tour_stats [--boards]     (--boards: one line per board as well)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "planning/shortest_tour.h"
#include "support/greedy_route.h"
#include "tour_boards.h"

namespace {

using chipplan::bench::TourBoard;

struct Outcome {
  double milliseconds;
  bool proved;
  long work;
  double greedy;
  double shortest;
};

Outcome solve(const TourBoard& board) {
  const auto start = std::chrono::steady_clock::now();
  const chipplan::ShortestTour tour = chipplan::findShortestTour(board.baseHole, board.chips);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  const std::vector<int> greedy = chipplan::support::greedyRoute(board.chips);
  return {spent.count(), tour.proved, tour.work, chipplan::tableTravel(board.baseHole, board.chips, greedy),
          tour.length};
}

// The smallest value that `share` of the values do not exceed (nearest rank).
double quantile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (const double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

void printTimes(const char* label, const std::vector<Outcome>& outcomes) {
  std::vector<double> times;
  for (const Outcome& o : outcomes) times.push_back(o.milliseconds);
  std::printf("  %-22s %5zu %9.2f %9.2f %9.2f\n", label, times.size(), quantile(times, 0.5), quantile(times, 0.99),
              quantile(times, 1));
}

}  // namespace

int main(int argc, char** argv) {
  const bool perBoard = argc > 1 && std::strcmp(argv[1], "--boards") == 0;
  const std::vector<TourBoard> random = chipplan::bench::randomBoards();
  const std::vector<TourBoard> hard = chipplan::bench::hardBoards();
  std::vector<Outcome> randomOutcomes, hardOutcomes, all;
  for (const auto* set : {&random, &hard})
    for (const TourBoard& board : *set) {
      const Outcome o = solve(board);
      (set == &random ? randomOutcomes : hardOutcomes).push_back(o);
      all.push_back(o);
      if (perBoard)
        std::printf("%-50s %9.3f ms %7ld work  greedy %8.2f  shortest %8.2f%s\n", board.name.c_str(), o.milliseconds,
                    o.work, o.greedy, o.shortest, o.proved ? "" : "  (budget spent)");
    }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto unproved = std::count_if(all.begin(), all.end(), [](const Outcome& o) { return !o.proved; });

  std::printf("Shortest tour of %d chips: %zu random boards, %zu of the hard families\n", chipplan::bench::BOARD_CHIPS,
              random.size(), hard.size());
  std::printf("  %-22s %5s %9s %9s %9s\n", "solve time (ms)", "boards", "median", "p99", "max");
  printTimes("random boards", randomOutcomes);
  printTimes("hard families", hardOutcomes);
  printTimes("all", all);
  const auto most =
      std::max_element(all.begin(), all.end(), [](const Outcome& a, const Outcome& b) { return a.work < b.work; });
  std::printf("work budget %ld: spent on %td of %zu boards; most used on one board %ld\n",
              chipplan::SHORTEST_TOUR_BUDGET, unproved, all.size(), most->work);
  std::printf("peak memory of the whole run: %ld KiB\n", usage.ru_maxrss);

  std::vector<double> greedy, shortest, saving, excess;
  for (const Outcome& o : randomOutcomes) {
    greedy.push_back(o.greedy);
    shortest.push_back(o.shortest);
    saving.push_back(100 * (o.greedy - o.shortest) / o.greedy);
    excess.push_back(100 * (o.greedy - o.shortest) / o.shortest);
  }
  std::printf("\nTable travel on the random boards, base hole -> route -> base hole\n");
  std::printf("  %-32s %9s %9s %9s %9s\n", "", "mean", "median", "least", "most");
  std::printf("  %-32s %9.1f %9.1f %9.1f %9.1f\n", "greedy route", mean(greedy), quantile(greedy, 0.5),
              quantile(greedy, 0), quantile(greedy, 1));
  std::printf("  %-32s %9.1f %9.1f %9.1f %9.1f\n", "shortest route", mean(shortest), quantile(shortest, 0.5),
              quantile(shortest, 0), quantile(shortest, 1));
  std::printf("  %-32s %8.1f%% %8.1f%% %8.1f%% %8.1f%%\n", "saving of the shortest route", mean(saving),
              quantile(saving, 0.5), quantile(saving, 0), quantile(saving, 1));
  std::printf("  %-32s %+8.1f%% %+8.1f%% %+8.1f%% %+8.1f%%\n", "greedy route above the shortest", mean(excess),
              quantile(excess, 0.5), quantile(excess, 0), quantile(excess, 1));
  return unproved == 0 ? 0 : 1;
}
