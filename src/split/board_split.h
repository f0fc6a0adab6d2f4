// A whole board split into the fewest jobs the table takes, with the least
// total table travel found.
#pragma once

#include <span>
#include <vector>

#include "job/placement_job.h"

namespace chipplan {

// One job of a split: its chips by their index into the board (from 0), in
// the board's order, and the shortest tour through them.
struct SplitJob {
  std::vector<int> chips;
  std::vector<int> order;  // the same chips in visiting order
  double travel = 0;       // the table travel, as --route=shortest gives it
  bool proved = true;      // false when the tour's work budget ran out first
};

struct BoardSplit {
  std::vector<SplitJob> jobs;  // in the order to run them
  double total = 0;
  double bound = 0;          // no split into as many jobs travels less
  double simplestTotal = 0;  // the chips in the board's order, a full job at a time
  double sweepTotal = 0;     // the best sweep around the base hole, where the search starts
};

// Work of the search, counted in chip sets whose shortest tour it solves
// beyond those of the sweep, not in time, so a board splits the same on every
// machine; shared out evenly among the starts. Most of a start's moves are
// kept in its first sets: on the benchmark boards (bench/README.md) a budget
// three times this one shortened four of 60 splits, by 0.2% at most.
inline constexpr long SPLIT_BUDGET = 560;
// The best sweeps the search starts from: fewer leave some boards of
// clusters several per cent over a long search's best.
inline constexpr int SPLIT_STARTS = 8;

// Takes the base hole and the board's chips (within the table's reach, as
// the tour solver takes them); gives them split into jobsFor(chips.size(),
// jobSize) jobs of at most `jobSize` chips, each with its shortest tour, and
// the bound. The same board always gives the same jobs.
BoardSplit splitBoard(const SitePoint& baseHole, std::span<const SitePoint> chips, int jobSize = MAX_CHIPS,
                      long budget = SPLIT_BUDGET, int starts = SPLIT_STARTS);

}  // namespace chipplan
