// A proven lower bound on the total travel of every split of a board into
// jobs of a given size.
#pragma once

#include "split/set_tours.h"

namespace chipplan {

// Work of the bound, in steps of its route table (one step a chip pair and a
// load): a bound is a bound whenever it stops, so this only decides how close
// it gets, the same on every machine. About 0.1 s.
inline constexpr long SPLIT_BOUND_WORK = 50'000'000;

// Takes the board, the job size, the number of jobs and the total of a known
// split (`upper`, in the board's units); gives a total in the board's units
// that no split into `jobs` jobs of at most `jobSize` chips goes below.
detail::Units splitLowerBound(const BoardMeasure& measure, int jobSize, int jobs, detail::Units upper,
                              long work = SPLIT_BOUND_WORK);

// The three bounds it takes the greatest of.
detail::Units radialBound(const BoardMeasure& measure, int jobSize, int jobs);
detail::Units routeBound(const BoardMeasure& measure, int jobSize, int jobs, detail::Units upper, long work);
detail::Units tourBound(const BoardMeasure& measure, detail::Units upper, long work);

}  // namespace chipplan
