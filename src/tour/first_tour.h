// The first tour of the search: a good tour found quickly, whose length is
// the limit the branch and bound starts from.
#pragma once

#include <vector>

#include "tour/tour_costs.h"

namespace chipplan::detail {

// Tours list nodes from 0 and close back to 0.

// Nearest neighbour from node 0, the lower node first among equal legs.
std::vector<int> nearestNeighbourTour(const Costs& costs);

enum class Turn { KEPT, REVERSED };

// Moves tour[first .. first+length-1] to just after position `after` (an
// index into the tour as it was), turned round or not.
void moveSegment(std::vector<int>& tour, int first, int length, int after, Turn turn);

// 2-opt and Or-opt moves until none shortens the tour; tour[0..fixed] stay
// in place.
void shorten(const Costs& costs, std::vector<int>& tour, int fixed);

// Double-bridge kicks from a fixed sequence, each followed by shorten; a
// kicked tour is kept when it is shorter. tour[0..fixed] stay in place.
void kickAndShorten(const Costs& costs, std::vector<int>& tour, int fixed);

}  // namespace chipplan::detail
