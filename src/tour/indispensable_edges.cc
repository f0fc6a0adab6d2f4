#include "tour/indispensable_edges.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace chipplan::detail {

namespace {

constexpr Units NO_EDGE_ACROSS = std::numeric_limits<Units>::max();

}  // namespace

std::optional<int> fixInIndispensable(const Costs& costs, const OneTree& tree, const std::vector<Units>& pi,
                                      Units ceiling, Constraints& constraints) {
  const int size = costs.size();
  const auto at = [](int v) { return static_cast<std::size_t>(v); };
  // The tree away from node 0 hangs from node 1 (edges in Prim's order,
  // each parent joined before its node).
  const std::size_t zeroEdges = tree.edges.size() - 2;
  std::vector<int> parent(at(size), -1), depth(at(size), 0);
  for (std::size_t k = 0; k < zeroEdges; ++k) {
    const auto [p, v] = tree.edges[k];
    parent[at(v)] = p;
    depth[at(v)] = depth[at(p)] + 1;
  }
  // across[v]: the cheapest edge not in the tree across the cut that the
  // edge from v to its parent leaves, found by walking each such edge's
  // tree path.
  std::vector<Units> across(at(size), NO_EDGE_ACROSS);
  for (int i = 1; i < size; ++i)
    for (int j = i + 1; j < size; ++j) {
      if (constraints.state(i, j) == Edge::OUT || parent[at(i)] == j || parent[at(j)] == i) continue;
      const Units cost = multipliedCost(costs, pi, i, j);
      for (int a = i, b = j; a != b; a = parent[at(a)]) {
        if (depth[at(a)] < depth[at(b)]) std::swap(a, b);
        across[at(a)] = std::min(across[at(a)], cost);
      }
    }
  const auto indispensable = [&](int a, int b, Units instead) {
    return constraints.state(a, b) == Edge::FREE &&
           (instead == NO_EDGE_ACROSS || tree.value - multipliedCost(costs, pi, a, b) + instead > ceiling);
  };
  int fixed = 0;
  for (std::size_t k = 0; k < zeroEdges; ++k) {
    const auto [p, v] = tree.edges[k];
    if (!indispensable(p, v, across[at(v)])) continue;
    if (!constraints.fixIn(p, v)) return std::nullopt;
    ++fixed;
  }
  const int first = tree.edges[zeroEdges].second, second = tree.edges[zeroEdges + 1].second;
  Units third = NO_EDGE_ACROSS;
  for (int x = 1; x < size; ++x)
    if (x != first && x != second && constraints.state(0, x) != Edge::OUT)
      third = std::min(third, multipliedCost(costs, pi, 0, x));
  for (const int v : {first, second}) {
    if (!indispensable(0, v, third)) continue;
    if (!constraints.fixIn(0, v)) return std::nullopt;
    ++fixed;
  }
  return fixed;
}

}  // namespace chipplan::detail
