// Held-Karp 1-trees: the lower bounds of the branch and bound over edges,
// and of a whole board's split.
#pragma once

#include <limits>
#include <utility>
#include <vector>

#include "tour/tour_constraints.h"
#include "tour/tour_costs.h"

namespace chipplan::detail {

//=================================================================================================
// 1-trees: the lower bounds.

inline constexpr Units NO_BOUND = std::numeric_limits<Units>::min();

// The cost of edge (i, j) under the node multipliers `pi`.
inline Units multipliedCost(const Costs& costs, const std::vector<Units>& pi, int i, int j) {
  return costs(i, j) + pi[static_cast<std::size_t>(i)] + pi[static_cast<std::size_t>(j)];
}

// A spanning tree over nodes 1..size-1 and two edges at node 0, of least
// cost under the multipliers among those holding every edge fixed in.
struct OneTree {
  Units value = NO_BOUND;  // its cost under the multipliers, a lower bound
  // The tree's edges (parent, node) in the order Prim's method took them,
  // from node 1 on, then the two edges at node 0.
  std::vector<std::pair<int, int>> edges;
  std::vector<int> degree;

  bool isTour() const;
  // The tour that a 1-tree of all degrees 2 is, from node 0.
  std::vector<int> tour() const;
};

// Builds 1-trees of one board, keeping its working space between builds.
class OneTreeBuilder {
 public:
  explicit OneTreeBuilder(const Costs& costs) : costs_(costs) {}

  // Takes the multipliers `pi` and the fixed edges; gives in `tree` Prim's
  // tree over nodes 1..size-1 and the two cheapest edges at node 0, fixed-in
  // edges ranking before free ones and fixed-out edges left out. Every tour
  // that keeps the fixed edges costs at least tree.value (each tour is a
  // 1-tree, and the multipliers add 2·pi[v] to every tour alike, which the
  // value takes off again). False when the fixed-out edges leave no 1-tree,
  // so no tour.
  [[nodiscard]] bool build(const Constraints& constraints, const std::vector<Units>& pi, OneTree& tree);

 private:
  const Costs& costs_;
  std::vector<int> waiting_;
  std::vector<Units> key_;
  std::vector<int> from_;
};

}  // namespace chipplan::detail
