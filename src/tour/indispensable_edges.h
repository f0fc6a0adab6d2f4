// Edges of a 1-tree that every tour below a limit keeps.
#pragma once

#include <optional>
#include <vector>

#include "tour/one_tree.h"
#include "tour/tour_constraints.h"
#include "tour/tour_costs.h"

namespace chipplan::detail {

// Takes a 1-tree of `constraints` under the multipliers `pi` and the
// greatest length a tour may have (`ceiling`); fixes in each free edge of
// the tree whose loss would lift the bound above the ceiling, and gives how
// many, or nothing when that leaves no tour. The edge a tour takes instead
// of a tree edge away from node 0 crosses the cut the edge leaves in the
// tree, so without the edge a tour costs at least the tree less the edge
// plus the cheapest other edge across (fixed out edges left out: no tour
// below the limit takes them); one of the two edges at node 0 is replaced at
// least by the third cheapest there.
[[nodiscard]] std::optional<int> fixInIndispensable(const Costs& costs, const OneTree& tree,
                                                    const std::vector<Units>& pi, Units ceiling,
                                                    Constraints& constraints);

}  // namespace chipplan::detail
