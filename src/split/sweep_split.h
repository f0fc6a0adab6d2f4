// The two plain splits a board's jobs are measured against: the chips in the
// file's order, and the sweep around the base hole.
#pragma once

#include <vector>

#include "split/set_tours.h"

namespace chipplan {

// The chips of each job, each job's in ascending order.
using Split = std::vector<std::vector<int>>;

// The fewest jobs of at most `jobSize` chips that hold `count` chips.
int jobsFor(int count, int jobSize);

// Whether direction a comes before direction b counterclockwise from +X, a
// zero direction before every other; exact.
bool angleBefore(const detail::UnitPoint& a, const detail::UnitPoint& b);

// The chips counterclockwise around the base hole from +X; of equal angles
// the nearer first, then the lower index.
std::vector<int> chipsByAngle(const BoardMeasure& measure);

// The chips in the file's order, `jobSize` a job.
Split simplestSplit(int count, int jobSize);

// Takes the board; gives its `most` least travelled sweep splits, the least
// first: from each chip in turn, the chips by angle cut into jobs of
// `jobSize`, the last job holding the rest; of equal totals the earlier
// start, and each split once. Solves at most two sets a starting chip.
std::vector<Split> bestSweepSplits(const BoardMeasure& measure, SetTours& tours, int jobSize, std::size_t most);

// Takes the board; gives its `most` best cuts of the sweep by estimate, the
// least first: the chips by angle cut into the fewest arcs of at most
// `jobSize` chips wherever the travel comes out least, by a table over arcs
// from each of up to CUT_STARTS chips spread evenly round, each arc's travel
// estimated by its tour in angular order shortened by 2-opt and Or-opt. The
// sweep's arcs are of fixed length; these follow the board's gaps. Solves
// nothing exactly.
std::vector<Split> bestCutSweeps(const BoardMeasure& measure, int jobSize, std::size_t most);

// The starting chips the cuts of the sweep are tried from at most.
inline constexpr int CUT_STARTS = 150;

// Takes chips; gives the length of their tour from the base hole in the
// given order, shortened by 2-opt and Or-opt: an estimate, proving nothing.
detail::Units shortenedTour(const BoardMeasure& measure, const std::vector<int>& chips);

// The total travel of a split in the board's units.
detail::Units splitUnits(const Split& split, SetTours& tours);

}  // namespace chipplan
