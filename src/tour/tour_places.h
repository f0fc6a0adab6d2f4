// Chips at one place travel as one node of the search.
#pragma once

#include <vector>

#include "tour/tour_costs.h"

namespace chipplan::detail {

// For each node the first node at its place (at no distance from it).
std::vector<int> placesOf(const Costs& costs);

// Nodes merged by place: each place a node of `costs`, the first of its
// members standing for it.
struct Places {
  std::vector<std::vector<int>> members;
  Costs costs;
};

// Merges `nodes` by place, except that each of the first `apart` of them
// stands for a place of its own.
Places mergePlaces(const Costs& costs, const std::vector<int>& place, const std::vector<int>& nodes, std::size_t apart);

// The chips that a tour of places (from place 0) visits: each place's
// members in turn, those at place 0 besides its first last.
std::vector<int> chipsOfPlaceTour(const Places& places, const std::vector<int>& tour);

}  // namespace chipplan::detail
