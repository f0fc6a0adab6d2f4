// The split of every benchmark board (bench/split_boards.h): the totals of
// the simplest split, of the best sweep and of ours, the proven bound and the
// gaps, and the time (processor time of the splitting thread).
//   split_stats [--long] [--markdown] [--budget=SETS] [--starts=N]
//     --long: also a long search (the 16 best sweeps as starts, a budget a
//     hundred times ours) and our gap to its best; --budget and --starts
//     try the search with another budget and number of starts
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "split/board_split.h"
#include "split_boards.h"

namespace {

double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double percentOver(double value, double base) { return 100 * (value - base) / base; }

}  // namespace

int main(int argc, char** argv) {
  bool longSearch = false, markdown = false;
  long budget = chipplan::SPLIT_BUDGET;
  int starts = chipplan::SPLIT_STARTS;
  for (int a = 1; a < argc; ++a) {
    longSearch = longSearch || std::strcmp(argv[a], "--long") == 0;
    markdown = markdown || std::strcmp(argv[a], "--markdown") == 0;
    if (std::strncmp(argv[a], "--budget=", 9) == 0) budget = std::atol(argv[a] + 9);
    if (std::strncmp(argv[a], "--starts=", 9) == 0) starts = std::atoi(argv[a] + 9);
  }
  if (markdown)
    std::printf(
        "| board | chips | jobs | simplest | best sweep | ours | bound | gap to bound |%s ms |\n"
        "|---|--:|--:|--:|--:|--:|--:|--:|%s--:|\n",
        longSearch ? " long search | gap to it |" : "", longSearch ? "--:|--:|" : "");
  else
    std::printf("%-26s %5s %4s %9s %9s %9s %9s %6s %s %7s\n", "board", "chips", "jobs", "simplest", "sweep", "ours",
                "bound", "gap", longSearch ? "     long    gap" : "", "ms");
  std::vector<double> times;
  for (const chipplan::bench::SplitBoard& board : chipplan::bench::splitBoards()) {
    const double start = threadMilliseconds();
    const chipplan::BoardSplit split =
        chipplan::splitBoard(board.baseHole, board.chips, chipplan::MAX_CHIPS, budget, starts);
    const double ms = threadMilliseconds() - start;
    times.push_back(ms);
    std::string extra;
    if (longSearch) {
      const chipplan::BoardSplit deep =
          chipplan::splitBoard(board.baseHole, board.chips, chipplan::MAX_CHIPS, 100 * chipplan::SPLIT_BUDGET, 16);
      const double best = std::min(deep.total, split.total);
      char text[64];
      std::snprintf(text, sizeof text, markdown ? " %.1f | %.2f%% |" : " %9.1f %5.2f%%", best,
                    percentOver(split.total, best));
      extra = text;
    }
    if (markdown)
      std::printf("| %s | %zu | %zu | %.1f | %.1f | %.1f | %.1f | %.1f%% |%s %.0f |\n", board.name.c_str(),
                  board.chips.size(), split.jobs.size(), split.simplestTotal, split.sweepTotal, split.total,
                  split.bound, percentOver(split.total, split.bound), extra.c_str(), ms);
    else
      std::printf("%-26s %5zu %4zu %9.1f %9.1f %9.1f %9.1f %5.1f%%%s %7.0f\n", board.name.c_str(), board.chips.size(),
                  split.jobs.size(), split.simplestTotal, split.sweepTotal, split.total, split.bound,
                  percentOver(split.total, split.bound), extra.c_str(), ms);
    std::fflush(stdout);
  }
  std::sort(times.begin(), times.end());
  std::printf("\nmedian %.0f ms, slowest %.0f ms\n", times[times.size() / 2], times.back());
}
