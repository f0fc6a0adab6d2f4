// Chips on one line of the travel metric: the first shortest tour by a
// formula, with no search.
#pragma once

#include <optional>
#include <vector>

#include "tour/tour_costs.h"

namespace chipplan::detail {

struct LineTour {
  std::vector<int> tour;  // nodes from 0
  long work = 0;          // ways on evaluated, below (N + 1)^2
};

// Takes the costs of a board (node 0 the base hole); when the chips lie on a
// line of the metric — positions t with every leg between chips |t_i - t_j|,
// as on a row, a column, a diagonal or an anti-diagonal — gives the first
// shortest tour by the tie rule; otherwise nothing. The base hole may lie
// anywhere.
//
// Why it is exact: a tour is its first leg from the base hole, a path over
// the chips and its last leg back. A path from position p over chips whose
// positions span [low, high], ending at chip z, must reach low and high; if
// it reaches low first it is at least |p - low| + (high - low) + (high - z),
// and that is what going to low, across to high and back to z travels,
// passing every chip on the way (the others first, z last); likewise with
// high first. So the least way on from a chip through a set of chips and
// back to the base hole is the least of these over z plus z's leg home, in
// whole millionths. Building the order position by position, each time the
// lowest chip whose least way on keeps the least length, gives the first of
// the shortest orders.
std::optional<LineTour> shortestTourOnALine(const Costs& costs);

}  // namespace chipplan::detail
