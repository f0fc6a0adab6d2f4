#include "planning/shortest_tour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "planning/travel.h"

// How the shortest tour is found and proved. Legs are whole millionths, so
// every comparison is exact. Chips at one place merge into one node. A good
// first tour (nearest neighbour, 2-opt, Or-opt, kicks) gives the limit of a
// branch and bound over edges whose bounds are Held-Karp 1-trees, raised by
// subgradient ascent and rounded up to the step that tour lengths come in.
// That yields a shortest tour and the proof that none is shorter. Then the
// tie rule: chip by chip, each chip below the next one of the current
// shortest tour is tried after the chips fixed so far, by a search for a
// tour of the same length that starts so; the first that has one is fixed.
namespace chipplan {

namespace {

using Units = std::int64_t;

constexpr double UNITS_PER_LENGTH = 1e6;
// Kicks that improve the first tour before the search.
constexpr int KICKS = 20;
constexpr Units NO_BOUND = std::numeric_limits<Units>::min();
// Prim's keys: an edge fixed in ranks before every free one, lowered by
// FIXED_FIRST, one fixed out is raised by FIXED_OUT, and keys from NO_EDGE
// up stand for no edge. Costs and multipliers stay far below 2^55.
constexpr Units FIXED_FIRST = Units{1} << 56;
constexpr Units NO_EDGE = Units{1} << 60;
constexpr Units FIXED_OUT = Units{1} << 61;
constexpr Units UNREACHED = Units{1} << 62;

// How long a subgradient ascent runs: at most `steps` steps, the first
// `scale` times Polyak's step, the scale halved after `patience` steps in a
// row without a better bound, and the ascent over once the scale falls
// below LEAST_SCALE, where the bound hardly moves any more. Boards of many
// equal legs (a grid, a line, clusters) need the long patience of the
// ascent over the whole board; subproblems and branches start from
// multipliers that are nearly right.
struct Ascent {
  int steps;
  int patience;
  double scale;
};
constexpr Ascent BOARD_ASCENT = {3000, 100, 1.0};
constexpr Ascent REST_ASCENT = {300, 30, 1.0};
constexpr Ascent BRANCH_ASCENT = {8, 8, 0.5};
constexpr double LEAST_SCALE = 1.0 / 1024;
// A degree of excess in the ascent's direction, and the tenths of the
// previous direction kept in the next, against zigzag.
constexpr Units DEGREE = 1024;
constexpr Units SMOOTHING = 7;
// How many nodes a search for any tour below its limit weighs to branch at.
constexpr std::size_t STRONG_BRANCHING = 8;

// Legs run between the points with coordinates rounded to whole millionths,
// so they are whole numbers and keep the triangle inequality.
SitePoint inUnits(const SitePoint& p) {
  return {std::round(p.x * UNITS_PER_LENGTH), std::round(p.y * UNITS_PER_LENGTH)};
}

Units legUnits(const SitePoint& a, const SitePoint& b) {
  return static_cast<Units>(travelDistance(inUnits(a), inUnits(b)));
}

// Symmetric costs between nodes 0..size-1.
class Costs {
 public:
  explicit Costs(int size) : size_(size), cost_(static_cast<std::size_t>(size * size)) {}
  int size() const { return size_; }
  Units operator()(int i, int j) const { return cost_[index(i, j)]; }
  const Units* row(int i) const { return &cost_[index(i, 0)]; }
  void set(int i, int j, Units c) {
    cost_[index(i, j)] = c;
    cost_[index(j, i)] = c;
  }

 private:
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(i * size_ + j); }
  int size_;
  std::vector<Units> cost_;
};

// Node 0 is the base hole, node k chip k.
Costs boardCosts(const SitePoint& baseHole, std::span<const SitePoint> chips) {
  const int n = static_cast<int>(chips.size());
  const auto point = [&](int k) { return k == 0 ? baseHole : chips[static_cast<std::size_t>(k - 1)]; };
  Costs costs(n + 1);
  for (int i = 0; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) costs.set(i, j, legUnits(point(i), point(j)));
  return costs;
}

// Every tour length is a multiple of this, so a bound may be rounded up to it.
Units lengthQuantum(const Costs& w) {
  Units q = 0;
  for (int i = 0; i < w.size(); ++i)
    for (int j = i + 1; j < w.size(); ++j) q = std::gcd(q, w(i, j));
  return q == 0 ? 1 : q;
}

// `tour` lists nodes from 0 and closes back to 0.
Units tourCost(const Costs& w, const std::vector<int>& tour) {
  Units sum = 0;
  for (std::size_t k = 0; k < tour.size(); ++k) sum += w(tour[k], tour[(k + 1) % tour.size()]);
  return sum;
}

ShortestTour result(std::vector<int> tour, Units length, bool proved) {
  tour.erase(tour.begin());
  return {std::move(tour), static_cast<double>(length) / UNITS_PER_LENGTH, proved};
}

std::vector<int> nearestNeighbourTour(const Costs& w) {
  std::vector<int> tour{0};
  std::vector<bool> used(static_cast<std::size_t>(w.size()));
  for (int step = 1; step < w.size(); ++step) {
    int next = -1;
    for (int j = 1; j < w.size(); ++j)
      if (!used[static_cast<std::size_t>(j)] && (next < 0 || w(tour.back(), j) < w(tour.back(), next))) next = j;
    used[static_cast<std::size_t>(next)] = true;
    tour.push_back(next);
  }
  return tour;
}

// Moves tour[first .. first+length-1] to just after position `after`
// (an index into the tour as it was), turned round when `reversed`.
void moveSegment(std::vector<int>& tour, int first, int length, int after, bool reversed) {
  const auto begin = tour.begin() + first;
  std::vector<int> segment(begin, begin + length);
  if (reversed) std::reverse(segment.begin(), segment.end());
  tour.erase(begin, begin + length);
  const int at = after >= first + length ? after - length : after;
  tour.insert(tour.begin() + at + 1, segment.begin(), segment.end());
}

// Applies the first 2-opt or Or-opt move that shortens the tour and leaves
// tour[0..fixed] in place; false when there is none.
bool shortenOnce(const Costs& w, std::vector<int>& tour, int fixed) {
  const int m = static_cast<int>(tour.size());
  const auto at = [&](int p) { return tour[static_cast<std::size_t>(p % m)]; };
  for (int i = fixed + 1; i < m - 1; ++i)
    for (int j = i + 1; j < m; ++j)
      if (w(at(i - 1), at(j)) + w(at(i), at(j + 1)) < w(at(i - 1), at(i)) + w(at(j), at(j + 1))) {
        std::reverse(tour.begin() + i, tour.begin() + j + 1);
        return true;
      }
  for (int length = 1; length <= 3; ++length)
    for (int i = fixed + 1; i + length <= m; ++i) {
      const int first = at(i), last = at(i + length - 1);
      const Units gain = w(at(i - 1), first) + w(last, at(i + length)) - w(at(i - 1), at(i + length));
      for (int p = fixed; p < m; ++p) {
        if (p >= i - 1 && p < i + length) continue;
        const int a = at(p), b = at(p + 1);
        const Units forward = w(a, first) + w(last, b) - w(a, b);
        const Units backward = w(a, last) + w(first, b) - w(a, b);
        if (std::min(forward, backward) < gain) {
          moveSegment(tour, i, length, p, backward < forward);
          return true;
        }
      }
    }
  return false;
}

void shorten(const Costs& w, std::vector<int>& tour, int fixed) {
  while (shortenOnce(w, tour, fixed)) {
  }
}

// Double-bridge kicks, each followed by 2-opt and Or-opt, a kicked tour kept
// when it is shorter; the cuts come from a fixed sequence.
void kickAndShorten(const Costs& w, std::vector<int>& tour) {
  const auto n = static_cast<std::uint32_t>(w.size() - 1);
  std::uint32_t seed = 866;
  const auto draw = [&seed, n] {
    seed = seed * 1103515245u + 12345u;
    return 1 + static_cast<int>((seed >> 8) % n);
  };
  Units length = tourCost(w, tour);
  for (int kick = 0; kick < KICKS; ++kick) {
    std::array<int, 3> cut = {draw(), draw(), draw()};
    std::sort(cut.begin(), cut.end());
    if (cut[0] == cut[1] || cut[1] == cut[2]) continue;
    std::vector<int> kicked(tour.begin(), tour.begin() + cut[0]);
    kicked.insert(kicked.end(), tour.begin() + cut[1], tour.begin() + cut[2]);
    kicked.insert(kicked.end(), tour.begin() + cut[0], tour.begin() + cut[1]);
    kicked.insert(kicked.end(), tour.begin() + cut[2], tour.end());
    shorten(w, kicked, 0);
    if (const Units kickedLength = tourCost(w, kicked); kickedLength < length) {
      length = kickedLength;
      tour = std::move(kicked);
    }
  }
}

enum class Edge : std::uint8_t { FREE, IN, OUT };

// Edges fixed in or out of the tour. Fixing one propagates: a node with two
// edges in loses its others, a node with two edges left keeps them, and a
// path of fixed edges may not close before it holds every node.
class Constraints {
 public:
  explicit Constraints(int size)
      : size_(size),
        edge_(static_cast<std::size_t>(size * size), Edge::FREE),
        fixed_(static_cast<std::size_t>(size), {-1, -1}),
        open_(static_cast<std::size_t>(size), size - 1) {}

  Edge state(int i, int j) const { return edge_[index(i, j)]; }
  const Edge* row(int i) const { return &edge_[index(i, 0)]; }

  // Both return false when no tour is left.
  bool include(int i, int j) {
    if (state(i, j) != Edge::FREE) return state(i, j) == Edge::IN;
    set(i, j, Edge::IN);
    if (!link(i, j) || !link(j, i)) return false;
    int edges = 1;
    const int endJ = pathEnd(j, i, i, edges);
    if (endJ == i) {
      if (edges != size_) return false;
    } else {
      const int endI = pathEnd(i, j, -1, edges);
      if (edges > 1 && !(edges == size_ - 1 ? include(endI, endJ) : exclude(endI, endJ))) return false;
    }
    for (const int v : {i, j})
      for (int u = 0; u < size_ && fixedIn(v) == 2; ++u)
        if (u != v && state(v, u) == Edge::FREE && !exclude(v, u)) return false;
    return true;
  }

  bool exclude(int i, int j) {
    if (state(i, j) != Edge::FREE) return state(i, j) == Edge::OUT;
    set(i, j, Edge::OUT);
    for (const int v : {i, j}) {
      if (--open(v) < 2) return false;
      for (int u = 0; u < size_ && open(v) == 2 && fixedIn(v) < 2; ++u)
        if (u != v && state(v, u) == Edge::FREE && !include(v, u)) return false;
    }
    return true;
  }

 private:
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(i * size_ + j); }
  void set(int i, int j, Edge e) {
    edge_[index(i, j)] = e;
    edge_[index(j, i)] = e;
  }
  int& open(int v) { return open_[static_cast<std::size_t>(v)]; }
  int fixedIn(int v) const {
    const auto& f = fixed_[static_cast<std::size_t>(v)];
    return (f[0] >= 0) + (f[1] >= 0);
  }
  // Notes u as a fixed-in neighbour of v; false when v has two already.
  bool link(int v, int u) {
    auto& f = fixed_[static_cast<std::size_t>(v)];
    if (f[1] >= 0) return false;
    (f[0] < 0 ? f[0] : f[1]) = u;
    return true;
  }

  // Follows fixed edges from `node`, not back to `previous`, to the end of
  // the path or to `stop`; counts the edges walked into `edges`.
  int pathEnd(int node, int previous, int stop, int& edges) const {
    for (;;) {
      const auto& f = fixed_[static_cast<std::size_t>(node)];
      const int next = f[0] != previous ? f[0] : f[1];
      if (next < 0) return node;
      ++edges;
      if (next == stop) return stop;
      previous = node;
      node = next;
    }
  }

  int size_;
  std::vector<Edge> edge_;
  std::vector<std::array<int, 2>> fixed_;  // the fixed-in neighbours of each node, -1 for none
  std::vector<int> open_;
};

// A spanning tree over nodes 1..size-1 and two edges at node 0, of least
// cost under the multipliers among those holding every edge fixed in.
struct OneTree {
  Units value = NO_BOUND;  // its cost under the multipliers, a lower bound
  // The tree's edges (parent, node) in the order Prim's method took them,
  // from node 1 on, then the two edges at node 0.
  std::vector<std::pair<int, int>> edges;
  std::vector<int> degree;

  bool isTour() const {
    return std::all_of(degree.begin(), degree.end(), [](int d) { return d == 2; });
  }

  // The tour that a 1-tree of all degrees 2 is, from node 0.
  std::vector<int> tour() const {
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
};

struct Evaluation {
  bool pruned = false;  // no tour below the limit here
  OneTree tree;         // the best bound's 1-tree
  std::vector<Units> pi;
};

// Branch and bound over edges with Held-Karp bounds: each node's 1-tree
// bound is raised by subgradient steps on the node multipliers, edges whose
// forcing would lift the bound to the limit are fixed out, and a node
// branches at a node of degree above 2 on two of its free tree edges
// (out; in and out; both in).
class TourSearch {
 public:
  TourSearch(const Costs& w, Units quantum, long& budget)
      : w_(w), quantum_(quantum), budget_(budget), size_(static_cast<std::size_t>(w.size())) {}

  // A tour (nodes from 0) cheaper than `limit` under the fixed edges of
  // `root`: the cheapest, or with `firstOnly` the first found. `pi` starts
  // the multipliers and returns the root's best.
  std::optional<std::vector<int>> run(const Constraints& root, std::vector<Units>& pi, Units limit, bool firstOnly,
                                      const Ascent& ascent) {
    limit_ = limit;
    firstOnly_ = firstOnly;
    best_.reset();
    stopped_ = false;
    Evaluation e = evaluate(root, pi, ascent);
    pi = e.pi;
    if (!e.pruned) visit(root, std::move(e));
    return best_;
  }

  // One bound with the given multipliers: true when it rules out every tour
  // cheaper than `limit`.
  bool ruledOut(const Constraints& c, const std::vector<Units>& pi, Units limit) {
    OneTree tree;
    return spend() && (!build(c, pi, tree) || roundUp(tree.value) >= limit);
  }

  // Fixes out the edges of no tour cheaper than `limit`, by the bound with
  // the given multipliers.
  void narrow(Constraints& c, const std::vector<Units>& pi, Units limit) {
    limit_ = limit;
    Evaluation e;
    e.pi = pi;
    if (spend() && build(c, pi, e.tree)) eliminate(c, e);
  }

  bool spent() const { return budget_ <= 0; }

 private:
  bool spend() {
    if (budget_ <= 0) return false;
    --budget_;
    return true;
  }

  // The least multiple of the quantum not below x.
  Units roundUp(Units x) const {
    const Units r = x % quantum_;
    return r == 0 ? x : x > 0 ? x + quantum_ - r : x - r;
  }

  Units cost(const std::vector<Units>& pi, int i, int j) const {
    return w_(i, j) + pi[static_cast<std::size_t>(i)] + pi[static_cast<std::size_t>(j)];
  }

  // Prim's tree over nodes 1..size-1, then the two cheapest edges at node
  // 0, fixed-in edges ranking before free ones; false when the fixed-out
  // edges leave no 1-tree.
  bool build(const Constraints& c, const std::vector<Units>& pi, OneTree& tree) {
    const int m = w_.size();
    // Added to an edge's cost by its state: free, fixed in, fixed out.
    constexpr Units RANK[] = {0, -FIXED_FIRST, FIXED_OUT};
    const auto ranked = [&](const Edge* states, std::size_t x, Units k) {
      return k + RANK[static_cast<std::size_t>(states[x])];
    };
    waiting_.clear();
    for (int x = 2; x < m; ++x) waiting_.push_back(x);
    key_.assign(size_, UNREACHED);
    from_.assign(size_, -1);
    tree.edges.clear();
    tree.degree.assign(size_, 0);
    Units value = 0;
    const auto add = [&](int a, int b) {
      tree.edges.emplace_back(a, b);
      ++tree.degree[static_cast<std::size_t>(a)];
      ++tree.degree[static_cast<std::size_t>(b)];
      value += cost(pi, a, b);
    };
    for (int v = 1; !waiting_.empty();) {
      const Units* const wv = w_.row(v);
      const Edge* const cv = c.row(v);
      const Units pv = pi[static_cast<std::size_t>(v)];
      std::size_t next = 0;
      Units nextKey = UNREACHED;
      for (std::size_t k = 0; k < waiting_.size(); ++k) {
        const auto x = static_cast<std::size_t>(waiting_[k]);
        const Units r = ranked(cv, x, wv[x] + pv + pi[x]);
        Units& key = key_[x];
        if (r < key) {
          key = r;
          from_[x] = v;
        }
        if (key < nextKey) {
          nextKey = key;
          next = k;
        }
      }
      const int x = waiting_[next];
      if (nextKey >= NO_EDGE) return false;
      add(from_[static_cast<std::size_t>(x)], x);
      waiting_[next] = waiting_.back();
      waiting_.pop_back();
      v = x;
    }
    const Edge* const c0 = c.row(0);
    int first = -1, second = -1;
    Units firstKey = UNREACHED, secondKey = UNREACHED;
    for (int x = 1; x < m; ++x) {
      const Units k = ranked(c0, static_cast<std::size_t>(x), cost(pi, 0, x));
      if (k < firstKey) {
        second = first;
        secondKey = firstKey;
        first = x;
        firstKey = k;
      } else if (k < secondKey) {
        second = x;
        secondKey = k;
      }
    }
    if (secondKey >= NO_EDGE) return false;
    add(0, first);
    add(0, second);
    for (const Units p : pi) value -= 2 * p;
    tree.value = value;
    return true;
  }

  // Subgradient ascent from `pi` with Polyak's step towards the limit along
  // the degree excesses, smoothed with the direction of the step before; the
  // step is halved whenever `patience` steps in a row bring no better bound.
  // The direction is kept in whole numbers and the step only multiplies and
  // divides, so no machine can fuse and round it differently.
  Evaluation evaluate(const Constraints& c, std::vector<Units> pi, const Ascent& ascent) {
    Evaluation best;
    best.pi = pi;
    std::vector<Units> direction(size_, 0);
    double scale = ascent.scale;
    int sinceBetter = 0;
    for (int step = 0; step < ascent.steps; ++step) {
      const Units before = best.tree.value;
      if (!measure(c, pi, best)) return best;
      if (best.tree.value > before) {
        sinceBetter = 0;
      } else if (++sinceBetter == ascent.patience) {
        scale /= 2;
        sinceBetter = 0;
        if (scale < LEAST_SCALE) break;
      }
      Units norm = 0;
      for (std::size_t v = 0; v < size_; ++v) {
        direction[v] = (tree_.degree[v] - 2) * DEGREE + direction[v] * SMOOTHING / 10;
        norm += direction[v] * direction[v];
      }
      if (norm == 0) break;
      const Units gap = limit_ - tree_.value;
      const double length = static_cast<double>(gap) / static_cast<double>(norm) * (scale * DEGREE);
      bool moved = false;
      for (std::size_t v = 0; v < size_; ++v) {
        const Units delta = std::clamp(static_cast<Units>(length * static_cast<double>(direction[v])), -gap, gap);
        pi[v] += delta;
        moved = moved || delta != 0;
      }
      if (!moved) break;
    }
    return best;
  }

  // One 1-tree for `pi` into tree_, kept in `best` when it raises the bound;
  // false when the evaluation is over: no tour left below the limit, the
  // best tree a tour, or the budget spent.
  bool measure(const Constraints& c, const std::vector<Units>& pi, Evaluation& best) {
    if (!spend()) stopped_ = true;
    if (stopped_ || !build(c, pi, tree_)) {
      best.pruned = true;
      return false;
    }
    if (tree_.isTour() || tree_.value > best.tree.value) {
      best.tree = tree_;
      best.pi = pi;
    }
    best.pruned = roundUp(best.tree.value) >= limit_;
    return !best.pruned && !best.tree.isTour();
  }

  // Fixes out each free edge whose forcing into the 1-tree of `e` (in place
  // of the dearest free edge it would close a cycle with) lifts the bound to
  // the limit. Returns how many, or -1 when no tour is left.
  int eliminate(Constraints& c, const Evaluation& e) {
    const OneTree& tree = e.tree;
    const int m = w_.size();
    const auto at = [this](int i, int j) { return static_cast<std::size_t>(i) * size_ + static_cast<std::size_t>(j); };
    // dearest_[at(u, v)]: the dearest free edge on the tree path from u to v.
    dearest_.resize(size_ * size_);
    joined_.assign(1, 1);
    for (std::size_t k = 0; k + 2 < tree.edges.size(); ++k) {
      const auto [p, v] = tree.edges[k];
      const Units edge = c.state(p, v) == Edge::FREE ? cost(e.pi, p, v) : NO_BOUND;
      for (const int u : joined_) {
        const Units d = std::max(u == p ? NO_BOUND : dearest_[at(u, p)], edge);
        dearest_[at(u, v)] = d;
        dearest_[at(v, u)] = d;
      }
      joined_.push_back(v);
    }
    Units dearestAtZero = NO_BOUND;
    for (std::size_t k = tree.edges.size() - 2; k < tree.edges.size(); ++k)
      if (c.state(0, tree.edges[k].second) == Edge::FREE)
        dearestAtZero = std::max(dearestAtZero, cost(e.pi, 0, tree.edges[k].second));

    int excluded = 0;
    for (int i = 0; i < m; ++i)
      for (int j = i + 1; j < m; ++j) {
        if (c.state(i, j) != Edge::FREE) continue;
        const Units replaced = i == 0 ? dearestAtZero : dearest_[at(i, j)];
        if (replaced != NO_BOUND && roundUp(tree.value + cost(e.pi, i, j) - replaced) < limit_) continue;
        if (!c.exclude(i, j)) return -1;
        ++excluded;
      }
    return excluded;
  }

  struct Child {
    Constraints c;
    Evaluation e;
  };

  // One node of the search: its children, best bound first, go onto
  // `pending` in reverse, so the last pushed is the next taken.
  void expand(Constraints c, Evaluation e, std::vector<Child>& pending) {
    if (!spend()) {
      stopped_ = true;
      return;
    }
    if (!e.tree.isTour()) {
      const int excluded = eliminate(c, e);
      if (excluded < 0) return;
      if (excluded > 0) {
        e = evaluate(c, e.pi, BRANCH_ASCENT);
        if (e.pruned) return;
      }
    }
    if (e.tree.isTour()) {
      best_ = e.tree.tour();
      limit_ = e.tree.value;
      stopped_ = stopped_ || firstOnly_;
      return;
    }
    // A search for any tour below the limit weighs the branchings at up to
    // STRONG_BRANCHING nodes, those of highest degree, and takes the one that
    // leaves fewest children, then the one of highest least bound: on boards
    // of many equal legs, where bounds rarely prune, that keeps the tree
    // small. The search for the shortest tour branches at once.
    const std::vector<int>& degree = e.tree.degree;
    std::vector<int> candidates;
    for (int x = 0; x < w_.size(); ++x)
      if (degree[static_cast<std::size_t>(x)] > 2) candidates.push_back(x);
    std::stable_sort(candidates.begin(), candidates.end(), [&](int x, int y) {
      return degree[static_cast<std::size_t>(x)] > degree[static_cast<std::size_t>(y)];
    });
    candidates.resize(std::min(candidates.size(), firstOnly_ ? STRONG_BRANCHING : std::size_t{1}));
    std::vector<Child> children;
    Units least = NO_BOUND;
    for (const int v : candidates) {
      std::vector<Child> trial = branch(c, e, v);
      Units trialLeast = std::numeric_limits<Units>::max();
      for (const Child& child : trial) trialLeast = std::min(trialLeast, child.e.tree.value);
      if (v == candidates[0] || trial.size() < children.size() ||
          (trial.size() == children.size() && trialLeast > least)) {
        children = std::move(trial);
        least = trialLeast;
      }
      if (children.empty()) return;
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& x, const Child& y) { return x.e.tree.value < y.e.tree.value; });
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(std::move(*child));
  }

  // Depth first on a stack of its own, not the thread's: a board of many
  // equal legs branches hundreds of levels deep. A child is looked at only
  // once its elder siblings are done, against the limit as they left it.
  void visit(Constraints root, Evaluation e) {
    std::vector<Child> pending;
    expand(std::move(root), std::move(e), pending);
    while (!pending.empty() && !stopped_) {
      Child child = std::move(pending.back());
      pending.pop_back();
      if (roundUp(child.e.tree.value) < limit_) expand(std::move(child.c), std::move(child.e), pending);
    }
  }

  // The children of branching at node v on two of its free tree edges u1
  // and u2: both in, u1 in and u2 out, u1 out; those left after their
  // ascent. Among equal bounds the child with more edges fixed in comes
  // first: it is nearer to a tour.
  std::vector<Child> branch(const Constraints& c, const Evaluation& e, int v) {
    std::vector<int> free;
    for (const auto& [a, b] : e.tree.edges)
      if ((a == v || b == v) && c.state(a, b) == Edge::FREE) free.push_back(a == v ? b : a);
    const int u1 = free[0], u2 = free[1];
    std::vector<Child> children;
    const auto add = [&](Constraints child, bool feasible) {
      if (!feasible) return;
      Evaluation ce = evaluate(child, e.pi, BRANCH_ASCENT);
      if (!ce.pruned) children.push_back({std::move(child), std::move(ce)});
    };
    // Each child's edges are fixed before it is handed on: the order in
    // which a call's arguments are made is the compiler's choice.
    Constraints both = c, first = c, neither = c;
    const bool bothFeasible = both.include(v, u1) && both.include(v, u2);
    const bool firstFeasible = first.include(v, u1) && first.exclude(v, u2);
    const bool neitherFeasible = neither.exclude(v, u1);
    add(std::move(both), bothFeasible);
    add(std::move(first), firstFeasible);
    add(std::move(neither), neitherFeasible);
    return children;
  }

  const Costs& w_;
  const Units quantum_;
  long& budget_;
  const std::size_t size_;
  Units limit_ = 0;
  bool firstOnly_ = false;
  bool stopped_ = false;
  std::optional<std::vector<int>> best_;
  // Working space of build, evaluate and eliminate.
  std::vector<int> waiting_;
  std::vector<Units> key_;
  std::vector<int> from_;
  OneTree tree_;
  std::vector<Units> dearest_;
  std::vector<int> joined_;
};

// Chips at one place travel as one node of the search: the first of them
// stands for the others, which follow it at no cost. By the triangle
// inequality a shortest tour of the places is a shortest tour of the chips.
// Returns for each node the first node at its place.
std::vector<int> placesOf(const Costs& w) {
  std::vector<int> place(static_cast<std::size_t>(w.size()));
  for (int a = 0; a < w.size(); ++a) {
    int first = 0;
    while (w(a, first) != 0) ++first;
    place[static_cast<std::size_t>(a)] = first;
  }
  return place;
}

// The nodes merged by place, the first `apart` of them each standing for a
// place of its own.
struct Places {
  std::vector<std::vector<int>> members;  // the nodes of each place, the first standing for it
  Costs costs;                            // between the places
};

Places mergePlaces(const Costs& w, const std::vector<int>& place, const std::vector<int>& nodes, std::size_t apart) {
  std::vector<std::vector<int>> members;
  std::vector<int> index(place.size(), -1);
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    int& at = index[static_cast<std::size_t>(place[static_cast<std::size_t>(nodes[k])])];
    if (k >= apart && at >= 0) {
      members[static_cast<std::size_t>(at)].push_back(nodes[k]);
      continue;
    }
    if (at < 0) at = static_cast<int>(members.size());
    members.push_back({nodes[k]});
  }
  Costs costs(static_cast<int>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i)
    for (std::size_t j = i + 1; j < members.size(); ++j)
      costs.set(static_cast<int>(i), static_cast<int>(j), w(members[i][0], members[j][0]));
  return {std::move(members), std::move(costs)};
}

// The chips of a tour of places, from place 0: each place's nodes in turn,
// those at place 0 besides node 0 last.
std::vector<int> expand(const Places& places, const std::vector<int>& tour) {
  std::vector<int> nodes;
  for (std::size_t k = 1; k < tour.size(); ++k) {
    const std::vector<int>& at = places.members[static_cast<std::size_t>(tour[k])];
    nodes.insert(nodes.end(), at.begin(), at.end());
  }
  nodes.insert(nodes.end(), places.members[0].begin() + 1, places.members[0].end());
  return nodes;
}

// Turns a shortest tour into the lexicographically first one of the same
// length, fixing one chip after another: each chip below the next one of
// the current shortest tour is tried, and taken when a tour of the same
// length starts with the chips fixed so far and it.
class FirstShortest {
 public:
  // `tour` is shortest; `pi` holds the multipliers of the search over
  // `places`, the board merged by place.
  FirstShortest(const Costs& w, const std::vector<int>& place, Units quantum, long& budget, std::vector<int> tour,
                const Places& places, const std::vector<Units>& pi)
      : w_(w),
        place_(place),
        quantum_(quantum),
        budget_(budget),
        tour_(std::move(tour)),
        length_(tourCost(w_, tour_)),
        placeIndex_(place.size()),
        usable_(places.costs.size()),
        pi_(pi) {
    if (tour_.back() < tour_[1]) std::reverse(tour_.begin() + 1, tour_.end());
    for (std::size_t i = 0; i < places.members.size(); ++i)
      for (const int node : places.members[i]) placeIndex_[static_cast<std::size_t>(node)] = static_cast<int>(i);
    if (places.costs.size() > 2) TourSearch(places.costs, quantum_, budget_).narrow(usable_, pi_, length_ + 1);
  }

  // False when the budget ran out first; the tour is shortest either way.
  bool run() {
    const int m = w_.size();
    std::vector<bool> placed(static_cast<std::size_t>(m), false);
    Units travelled = 0;
    for (int k = 1; k < m; ++k) {
      for (int c = 1; c < tour_[static_cast<std::size_t>(k)]; ++c) {
        if (placed[static_cast<std::size_t>(c)]) continue;
        if (startsShortest(k, c, travelled, placed)) break;
        if (budget_ <= 0) return false;
      }
      const int chip = tour_[static_cast<std::size_t>(k)];
      placed[static_cast<std::size_t>(chip)] = true;
      travelled += w_(tour_[static_cast<std::size_t>(k - 1)], chip);
    }
    return true;
  }

  const std::vector<int>& tour() const { return tour_; }
  Units length() const { return length_; }

 private:
  int placeIndex(int node) const { return placeIndex_[static_cast<std::size_t>(node)]; }

  // Whether a shortest tour has tour_[0..k-1] and then chip c; if so it
  // becomes tour_.
  bool startsShortest(int k, int c, Units travelled, const std::vector<bool>& placed) {
    const auto position = static_cast<int>(std::find(tour_.begin(), tour_.end(), c) - tour_.begin());
    std::vector<int> moved = tour_;
    moveSegment(moved, position, 1, k - 1, false);
    std::vector<int> turned = tour_;
    std::reverse(turned.begin() + k, turned.begin() + position + 1);
    for (std::vector<int>* candidate : {&moved, &turned})
      if (tourCost(w_, *candidate) == length_) {
        tour_ = std::move(*candidate);
        return true;
      }
    const int previous = tour_[static_cast<std::size_t>(k - 1)];
    if (usable_.state(placeIndex(previous), placeIndex(c)) == Edge::OUT) return false;

    // The rest of the tour: from c through the chips not placed back to the
    // base hole, as a tour of their places from the base hole's place and
    // c's place, with the edge between the two fixed in at no cost.
    std::vector<int> nodes{0, c};
    for (int x = 1; x < w_.size(); ++x)
      if (!placed[static_cast<std::size_t>(x)] && x != c) nodes.push_back(x);
    Places rest = mergePlaces(w_, place_, nodes, 2);
    rest.costs.set(0, 1, 0);
    const int size = rest.costs.size();
    const Units limit = length_ - travelled - w_(previous, c) + 1;
    std::vector<int> completion{0, 1};
    if (size == 2) {
      if (w_(c, 0) >= limit) return false;
    } else {
      Constraints root(size);
      root.include(0, 1);
      std::vector<Units> pi(static_cast<std::size_t>(size));
      for (int i = 0; i < size; ++i) {
        const int placeI = placeIndex(rest.members[static_cast<std::size_t>(i)][0]);
        pi[static_cast<std::size_t>(i)] = pi_[static_cast<std::size_t>(placeI)];
        for (int j = std::max(i + 1, 2); j < size; ++j)
          if (usable_.state(placeI, placeIndex(rest.members[static_cast<std::size_t>(j)][0])) == Edge::OUT &&
              !root.exclude(i, j))
            return false;
      }
      TourSearch search(rest.costs, quantum_, budget_);
      if (search.ruledOut(root, pi, limit)) return false;
      shorten(w_, moved, k);
      if (tourCost(w_, moved) == length_) {
        tour_ = std::move(moved);
        return true;
      }
      const std::optional<std::vector<int>> found = search.run(root, pi, limit, true, REST_ASCENT);
      if (!found) return false;
      completion = *found;
      if (completion[1] != 1) std::reverse(completion.begin() + 1, completion.end());
      for (int i = 0; i < size; ++i)
        pi_[static_cast<std::size_t>(placeIndex(rest.members[static_cast<std::size_t>(i)][0]))] =
            pi[static_cast<std::size_t>(i)];
    }
    tour_.resize(static_cast<std::size_t>(k));
    const std::vector<int> chips = expand(rest, completion);
    tour_.insert(tour_.end(), chips.begin(), chips.end());
    return true;
  }

  const Costs& w_;
  const std::vector<int>& place_;
  const Units quantum_;
  long& budget_;
  std::vector<int> tour_;
  const Units length_;
  // Places of the whole board: each node's, the edges between them that no
  // shortest tour takes (fixed out), and their multipliers.
  std::vector<int> placeIndex_;
  Constraints usable_;
  std::vector<Units> pi_;
};

// Beyond this the base hole is moved in before legs are counted in whole
// millionths, which would otherwise overflow; nearer, it stays exact.
constexpr double FAR_BASE_HOLE = 1e4;

// A base hole far beyond the chips' box: moving it in along an axis, or
// along both at once, shortens its leg to every chip by the same amount, as
// long as that axis still decides every such leg. So the order of least
// travel is that of the nearer base hole, and the travel longer by twice the
// amount.
struct NearerBase {
  SitePoint base;
  double shift = 0;  // what each leg to or from the base hole is longer by
};

NearerBase nearerBase(const SitePoint& base, std::span<const SitePoint> chips) {
  if (chips.empty() || (std::fabs(base.x) <= FAR_BASE_HOLE && std::fabs(base.y) <= FAR_BASE_HOLE)) return {base};
  SitePoint low = chips[0];
  SitePoint high = chips[0];
  for (const SitePoint& c : chips) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  const auto excess = [](double v, double lo, double hi) { return v > hi ? v - hi : v < lo ? lo - v : 0.0; };
  double ex = excess(base.x, low.x, high.x);
  double ey = excess(base.y, low.y, high.y);
  const double both = std::min(ex, ey);
  ex -= both;
  ey -= both;
  // Once an axis's excess reaches the other axis's width, it alone decides.
  const double keptX = std::min(ex, high.y - low.y);
  const double keptY = std::min(ey, high.x - low.x);
  const auto place = [](double v, double lo, double hi, double kept) {
    return v > hi ? hi + kept : v < lo ? lo - kept : v;
  };
  return {{place(base.x, low.x, high.x, keptX), place(base.y, low.y, high.y, keptY)},
          both + (ex - keptX) + (ey - keptY)};
}

}  // namespace

double tableTravel(const SitePoint& farBaseHole, std::span<const SitePoint> chips, std::span<const int> order) {
  const NearerBase nearer = nearerBase(farBaseHole, chips);
  const SitePoint& baseHole = nearer.base;
  Units sum = 0;
  SitePoint at = baseHole;
  for (const int chip : order) {
    const SitePoint& next = chips[static_cast<std::size_t>(chip - 1)];
    sum += legUnits(at, next);
    at = next;
  }
  sum += legUnits(at, baseHole);
  return static_cast<double>(sum) / UNITS_PER_LENGTH + 2 * nearer.shift;
}

ShortestTour findShortestTour(const SitePoint& baseHole, std::span<const SitePoint> chips, long workBudget) {
  const NearerBase nearer = nearerBase(baseHole, chips);
  ShortestTour tour = static_cast<int>(chips.size()) <= TABLE_CHIP_LIMIT
                          ? shortestTourByTable(nearer.base, chips)
                          : shortestTourBySearch(nearer.base, chips, workBudget);
  tour.length += 2 * nearer.shift;
  return tour;
}

ShortestTour shortestTourByTable(const SitePoint& baseHole, std::span<const SitePoint> chips) {
  const int n = static_cast<int>(chips.size());
  const Costs w = boardCosts(baseHole, chips);
  const std::size_t all = (std::size_t{1} << n) - 1;
  const auto at = [n](std::size_t visited, int j) {
    return visited * static_cast<std::size_t>(n) + static_cast<std::size_t>(j);
  };
  const auto bit = [](int j) { return std::size_t{1} << j; };
  // rest[at(S, j)]: the shortest way on from chip j + 1, the chips of S
  // visited (j among them), through the others and back to the base hole.
  std::vector<Units> rest((all + 1) * static_cast<std::size_t>(n));
  for (std::size_t visited = all; visited > 0; --visited)
    for (int j = 0; j < n; ++j) {
      if (!(visited & bit(j))) continue;
      Units best = visited == all ? w(j + 1, 0) : std::numeric_limits<Units>::max();
      for (int k = 0; k < n; ++k)
        if (!(visited & bit(k))) best = std::min(best, w(j + 1, k + 1) + rest[at(visited | bit(k), k)]);
      rest[at(visited, j)] = best;
    }

  Units length = n == 0 ? 0 : std::numeric_limits<Units>::max();
  for (int j = 0; j < n; ++j) length = std::min(length, w(0, j + 1) + rest[at(bit(j), j)]);
  std::vector<int> tour{0};
  std::size_t visited = 0;
  for (Units left = length; visited != all;) {
    const int from = tour.back();
    for (int k = 0; k < n; ++k) {
      if (visited & bit(k)) continue;
      const Units way = w(from, k + 1) + rest[at(visited | bit(k), k)];
      if (way == left) {
        left -= w(from, k + 1);
        visited |= bit(k);
        tour.push_back(k + 1);
        break;
      }
    }
  }
  return result(std::move(tour), length, true);
}

ShortestTour shortestTourBySearch(const SitePoint& baseHole, std::span<const SitePoint> chips, long workBudget) {
  const int n = static_cast<int>(chips.size());
  const Costs w = boardCosts(baseHole, chips);
  const std::vector<int> place = placesOf(w);
  std::vector<int> nodes(static_cast<std::size_t>(n + 1));
  std::iota(nodes.begin(), nodes.end(), 0);
  const Places places = mergePlaces(w, place, nodes, 1);
  const int m = places.costs.size();

  std::vector<int> tour(static_cast<std::size_t>(m));
  std::iota(tour.begin(), tour.end(), 0);
  std::vector<Units> pi(static_cast<std::size_t>(m), 0);
  long budget = workBudget;
  const Units quantum = lengthQuantum(w);
  bool spent = false;
  if (m > 2) {
    tour = nearestNeighbourTour(places.costs);
    shorten(places.costs, tour, 0);
    kickAndShorten(places.costs, tour);
    TourSearch search(places.costs, quantum, budget);
    if (const auto shorter = search.run(Constraints(m), pi, tourCost(places.costs, tour), false, BOARD_ASCENT))
      tour = *shorter;
    spent = search.spent();
  }
  std::vector<int> shortest{0};
  const std::vector<int> chipOrder = expand(places, tour);
  shortest.insert(shortest.end(), chipOrder.begin(), chipOrder.end());
  ShortestTour found = result(shortest, tourCost(w, shortest), !spent);
  if (!spent && n > 1) {
    FirstShortest first(w, place, quantum, budget, std::move(shortest), places, pi);
    const bool proved = first.run();
    found = result(first.tour(), first.length(), proved);
  }
  found.work = workBudget - budget;
  return found;
}

}  // namespace chipplan
