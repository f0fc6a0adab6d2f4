/*
 * Keeps a symmetric table of edge states beside each node's fixed-in neighbours and its count of
 * edges not fixed out. fixIn and fixOut call each other recursively, each recording its own edge
 * first so that nested calls find it settled. A false result passes straight up through the
 * callers.
 */
#include "tour/tour_constraints.h"

namespace chipplan::detail {

Constraints::Constraints(int size)
    : size_(size),
      edge_(static_cast<std::size_t>(size * size), Edge::FREE),
      fixed_(static_cast<std::size_t>(size), {-1, -1}),
      open_(static_cast<std::size_t>(size), size - 1) {}

bool Constraints::fixIn(int i, int j) {
  if (state(i, j) != Edge::FREE) return state(i, j) == Edge::IN;
  set(i, j, Edge::IN);
  if (!link(i, j) || !link(j, i)) return false;
  int edges = 1;
  const int endJ = pathEnd(j, i, i, edges);
  if (endJ == i) {
    if (edges != size_) return false;
  } else {
    const int endI = pathEnd(i, j, -1, edges);
    // With 0-1 in among five nodes, fixing 1-2 finds ends 0 and 2 two edges apart, so 0-2 goes
    // out; at four edges the closing edge goes in. A lone edge is skipped: its ends are i and j,
    // already in, and fixOut would fail.
    if (edges > 1 && !(edges == size_ - 1 ? fixIn(endI, endJ) : fixOut(endI, endJ))) return false;
  }
  for (const int v : {i, j})
    for (int u = 0; u < size_ && fixedIn(v) == 2; ++u)
      if (u != v && state(v, u) == Edge::FREE && !fixOut(v, u)) return false;
  return true;
}

bool Constraints::fixOut(int i, int j) {
  if (state(i, j) != Edge::FREE) return state(i, j) == Edge::OUT;
  set(i, j, Edge::OUT);
  for (const int v : {i, j}) {
    if (--open(v) < 2) return false;
    // Both counts are read afresh on each pass, since a nested fixIn can change them.
    for (int u = 0; u < size_ && open(v) == 2 && fixedIn(v) < 2; ++u)
      if (u != v && state(v, u) == Edge::FREE && !fixIn(v, u)) return false;
  }
  return true;
}

void Constraints::set(int i, int j, Edge state) {
  edge_[index(i, j)] = state;
  edge_[index(j, i)] = state;
}

int Constraints::fixedIn(int v) const {
  const auto& neighbours = fixed_[static_cast<std::size_t>(v)];
  return (neighbours[0] >= 0) + (neighbours[1] >= 0);
}

// Notes u as a fixed-in neighbour of v; false when v has two already.
bool Constraints::link(int v, int u) {
  auto& neighbours = fixed_[static_cast<std::size_t>(v)];
  if (neighbours[1] >= 0) return false;
  (neighbours[0] < 0 ? neighbours[0] : neighbours[1]) = u;
  return true;
}

// Follows fixed edges from `node`, not back to `previous`, to the end of the
// path or to `stop`; adds the edges walked to `edges`.
int Constraints::pathEnd(int node, int previous, int stop, int& edges) const {
  for (;;) {
    const auto& neighbours = fixed_[static_cast<std::size_t>(node)];
    // At a path's last node the only neighbour is previous, so the second slot gives -1.
    const int next = neighbours[0] != previous ? neighbours[0] : neighbours[1];
    if (next < 0) return node;
    ++edges;
    if (next == stop) return stop;
    previous = node;
    node = next;
  }
}

}  // namespace chipplan::detail
