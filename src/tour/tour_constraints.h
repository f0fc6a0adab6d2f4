// The edges a part of the search has fixed in or out of the tour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace chipplan::detail {

enum class Edge : std::uint8_t { FREE, IN, OUT };

// Edges between nodes 0..size-1 fixed in or out of the tour, and what that
// forces. Fixing one propagates until nothing more follows: a node with two
// edges in has its others fixed out, a node with two edges left has them
// fixed in, and the edge that would close a path of fixed edges early is
// fixed out (or in, when the path holds every node but one).
//
// fixIn and fixOut return false when no tour is left that keeps every fixed
// edge; the constraints are then half propagated and only fit to be thrown
// away. Fixing an edge again as it is succeeds and changes nothing.
class Constraints {
 public:
  explicit Constraints(int size);

  Edge state(int i, int j) const { return edge_[index(i, j)]; }
  const Edge* row(int i) const { return &edge_[index(i, 0)]; }

  [[nodiscard]] bool fixIn(int i, int j);
  [[nodiscard]] bool fixOut(int i, int j);

 private:
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(i * size_ + j); }
  void set(int i, int j, Edge state);
  int& open(int v) { return open_[static_cast<std::size_t>(v)]; }
  int fixedIn(int v) const;
  bool link(int v, int u);
  int pathEnd(int node, int previous, int stop, int& edges) const;

  int size_;
  std::vector<Edge> edge_;
  std::vector<std::array<int, 2>> fixed_;  // the fixed-in neighbours of each node, -1 for none
  std::vector<int> open_;                  // the edges of each node not fixed out
};

}  // namespace chipplan::detail
