/*
 * Builds the cheapest 1-tree for given edge states and multipliers with an array-based Prim's
 * method, and reads the tour off a 1-tree that is one. Edge states act only as offsets on the
 * comparison keys, so one minimum search serves free, fixed-in and fixed-out edges alike. The
 * builder's arrays are refilled on each build and carry nothing over.
 */
#include "tour/one_tree.h"

#include <algorithm>

namespace chipplan::detail {

namespace {

// Prim's keys: an edge fixed in ranks before every free one, lowered by
// FIXED_FIRST, one fixed out is raised by FIXED_OUT, and keys from NO_EDGE
// up stand for no edge. Costs and multipliers stay far below 2^55.
constexpr Units FIXED_FIRST = Units{1} << 56;
constexpr Units NO_EDGE = Units{1} << 60;
// Even with a negative multiplied cost a fixed-out key stays above NO_EDGE, as 2^61 - 2^55 > 2^60,
// and it stays below UNREACHED.
constexpr Units FIXED_OUT = Units{1} << 61;
constexpr Units UNREACHED = Units{1} << 62;

}  // namespace

//=================================================================================================
// 1-trees.

bool OneTree::isTour() const {
  return std::all_of(degree.begin(), degree.end(), [](int d) { return d == 2; });
}

// Call only when isTour() holds: the walk needs one neighbour other than the previous node at each
// step, and would not end at a leaf.
std::vector<int> OneTree::tour() const {
  std::vector<int> order{0};
  int previous = -1;
  while (order.size() < degree.size()) {
    const int node = order.back();
    for (const auto& [a, b] : edges) {
      const int other = a == node ? b : b == node ? a : -1;
      if (other >= 0 && other != previous && other != 0) {
        previous = node;
        order.push_back(other);
        break;
      }
    }
  }
  return order;
}

bool OneTreeBuilder::build(const Constraints& constraints, const std::vector<Units>& pi, OneTree& tree) {
  const int size = costs_.size();
  const auto nodes = static_cast<std::size_t>(size);
  // Added to an edge's cost by its state: free, fixed in, fixed out.
  constexpr Units RANK[] = {0, -FIXED_FIRST, FIXED_OUT};
  const auto ranked = [&](const Edge* states, std::size_t x, Units key) {
    return key + RANK[static_cast<std::size_t>(states[x])];
  };
  waiting_.clear();
  for (int x = 2; x < size; ++x) waiting_.push_back(x);
  key_.assign(nodes, UNREACHED);
  from_.assign(nodes, -1);
  tree.edges.clear();
  tree.degree.assign(nodes, 0);
  Units value = 0;
  const auto add = [&](int a, int b) {
    tree.edges.emplace_back(a, b);
    ++tree.degree[static_cast<std::size_t>(a)];
    ++tree.degree[static_cast<std::size_t>(b)];
    // Sums the true cost, not the ranked key, so the offsets never reach the bound.
    value += multipliedCost(costs_, pi, a, b);
  };
  // v is the node that joined last; only its edges can lower a key, so one pass both updates the
  // keys and finds the next node.
  for (int v = 1; !waiting_.empty();) {
    const Units* const costsOfV = costs_.row(v);
    const Edge* const statesOfV = constraints.row(v);
    const Units piOfV = pi[static_cast<std::size_t>(v)];
    std::size_t next = 0;
    Units nextKey = UNREACHED;
    for (std::size_t k = 0; k < waiting_.size(); ++k) {
      const auto x = static_cast<std::size_t>(waiting_[k]);
      const Units offered = ranked(statesOfV, x, costsOfV[x] + piOfV + pi[x]);
      Units& key = key_[x];
      if (offered < key) {
        key = offered;
        from_[x] = v;
      }
      if (key < nextKey) {
        nextKey = key;
        next = k;
      }
    }
    const int x = waiting_[next];
    // Each edge from the tree to the waiting nodes is fixed out. `tree` then holds partial edges
    // and degrees, and its value is not updated.
    if (nextKey >= NO_EDGE) return false;
    add(from_[static_cast<std::size_t>(x)], x);
    waiting_[next] = waiting_.back();
    waiting_.pop_back();
    v = x;
  }
  const Edge* const statesOfZero = constraints.row(0);
  int first = -1, second = -1;
  Units firstKey = UNREACHED, secondKey = UNREACHED;
  for (int x = 1; x < size; ++x) {
    const Units key = ranked(statesOfZero, static_cast<std::size_t>(x), multipliedCost(costs_, pi, 0, x));
    if (key < firstKey) {
      second = first;
      secondKey = firstKey;
      first = x;
      firstKey = key;
    } else if (key < secondKey) {
      second = x;
      secondKey = key;
    }
  }
  // firstKey is never the greater, so testing the second covers both.
  if (secondKey >= NO_EDGE) return false;
  add(0, first);
  add(0, second);
  // Leaves (degree - 2) * pi per node: degree 3 with pi = 4 added 12, and 8 comes off.
  for (const Units p : pi) value -= 2 * p;
  tree.value = value;
  return true;
}

}  // namespace chipplan::detail
