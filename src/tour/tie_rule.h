// The tie rule: of all shortest tours, the lexicographically first.
#pragma once

#include <optional>
#include <vector>

#include "tour/tour_constraints.h"
#include "tour/tour_costs.h"
#include "tour/tour_places.h"

namespace chipplan::detail {

enum class Proof { COMPLETE, BUDGET_SPENT };

// Up to this many shortest tours the search lists them all, and the first
// is read off the list.
inline constexpr std::size_t FEW_SHORTEST = 16;

// Turns a shortest tour into the lexicographically first one of the same
// length, fixing one position after another: at each, every chip below the
// one the current tour has there is tried in turn, and the first for which a
// tour of the same length starts with the positions fixed so far and it
// becomes the current tour. Every chip tried and refused is proved to start
// no shortest tour there, so the tour left is the first.
class FirstShortest {
 public:
  // `tour` (nodes from 0) is shortest; `pi` holds the multipliers of the
  // search over `places`, the board merged by place.
  FirstShortest(const Costs& costs, const std::vector<int>& place, long& budget, std::vector<int> tour,
                const Places& places, const std::vector<Units>& pi);

  // BUDGET_SPENT when the budget ran out first; the tour is shortest either
  // way, and the first one when COMPLETE.
  Proof run();

  const std::vector<int>& tour() const { return tour_; }
  Units length() const { return length_; }

 private:
  int placeIndex(int node) const { return placeIndex_[static_cast<std::size_t>(node)]; }
  std::optional<std::vector<int>> shortestStartingWith(int k, int chip, Units travelled,
                                                       const std::vector<bool>& placed);

  const Costs& costs_;
  const std::vector<int>& place_;
  long& budget_;
  std::vector<int> tour_;
  const Units length_;
  // Places of the whole board: each node's, the edges between them that no
  // shortest tour takes (fixed out), and their multipliers, refined by each
  // search of a rest of the tour.
  std::vector<int> placeIndex_;
  Constraints usable_;
  std::vector<Units> pi_;
};

}  // namespace chipplan::detail
