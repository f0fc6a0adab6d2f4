#include "tour/tour_search.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace chipplan::detail {

namespace {

// No edge left across a cut of the tree: its tree edge is in every tour.
constexpr Units NO_EDGE_ACROSS = std::numeric_limits<Units>::max();

// Below this scale the bound hardly moves any more: a longer tail of the
// ascent costs more work than its multipliers save later.
constexpr double LEAST_SCALE = 1.0 / 16;
// A degree of excess in the ascent's direction, and the tenths of the
// previous direction kept in the next, against zigzag.
constexpr Units DEGREE = 1024;
constexpr Units SMOOTHING = 7;
// How many nodes a search for any tour below its limit weighs to branch at.
constexpr std::size_t STRONG_BRANCHING = 8;

Costs finer(const Costs& costs) {
  Costs scaled(costs.size());
  for (int i = 0; i < costs.size(); ++i)
    for (int j = i + 1; j < costs.size(); ++j) scaled.set(i, j, costs(i, j) * FINER);
  return scaled;
}

}  // namespace

//=================================================================================================
// Elimination by a 1-tree.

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

//=================================================================================================
// The search: its entry points.

TourSearch::TourSearch(const Costs& costs, long& budget)
    : costs_(finer(costs)),
      grid_(costs_),
      budget_(budget),
      size_(static_cast<std::size_t>(costs.size())),
      builder_(costs_) {}

std::optional<std::vector<int>> TourSearch::run(const Constraints& root, std::vector<Units>& pi, Units limit, Goal goal,
                                                const Ascent& ascent) {
  setLimit(limit * FINER);
  goal_ = goal;
  listing_ = false;
  best_.reset();
  stopped_ = false;
  Evaluation evaluation = evaluate(root, pi, ascent);
  pi = evaluation.pi;
  if (!evaluation.pruned) depthFirst(root, std::move(evaluation));
  return best_;
}

ShortestTours TourSearch::shortestTours(const std::vector<int>& tour, std::vector<Units>& pi, const Ascent& ascent,
                                        std::size_t most) {
  // Tours as short as `tour` are kept, so that it is met too.
  setLimit(tourCost(costs_, tour) + 1);
  goal_ = Goal::SHORTEST;
  listing_ = true;
  most_ = most;
  listed_.clear();
  best_.reset();
  stopped_ = false;
  const Constraints root(costs_.size());
  Evaluation evaluation = evaluate(root, pi, ascent);
  pi = evaluation.pi;
  // A bound that proves `tour` shortest at once is as good as a tour's
  // length: such boards (grids, say) tend to have a great many shortest
  // tours, and finding them costs more than proving the first one first.
  if (evaluation.tree.value > grid_.highestBelow(tourCost(costs_, tour))) return {{tour}, false};
  if (!evaluation.pruned) depthFirst(root, std::move(evaluation));
  if (listing_ && !stopped_ && !listed_.empty()) return {std::move(listed_), true};
  return {{best_ && tourCost(costs_, *best_) < tourCost(costs_, tour) ? *best_ : tour}, false};
}

bool TourSearch::ruledOut(const Constraints& constraints, const std::vector<Units>& pi, Units limit) {
  OneTree tree;
  return spend() && (!builder_.build(constraints, pi, tree) || tree.value > grid_.highestBelow(limit * FINER));
}

bool TourSearch::narrow(Constraints& constraints, const std::vector<Units>& pi, Units limit) {
  setLimit(limit * FINER);
  Evaluation evaluation;
  evaluation.pi = pi;
  if (!spend()) return true;
  return builder_.build(constraints, pi, evaluation.tree) && eliminate(constraints, evaluation).has_value();
}

bool TourSearch::spend() {
  if (budget_ <= 0) return false;
  --budget_;
  return true;
}

// A bound above the ceiling leaves no length on the grid below the limit.
void TourSearch::setLimit(Units limit) {
  limit_ = limit;
  ceiling_ = grid_.highestBelow(limit);
}

//=================================================================================================
// Bounds: the ascent and the elimination.

// Takes fixed edges and multipliers to start from; gives the best 1-tree
// bound found and its multipliers, pruned when that bound reaches the limit
// (or no 1-tree is left, or the budget ran out). Subgradient ascent with
// Polyak's step towards the limit along the degree excesses, smoothed with
// the direction of the step before; the step is halved whenever `patience`
// steps in a row bring no better bound. The direction is kept in whole
// numbers and the step only multiplies and divides, so no machine can fuse
// and round it differently: the work is the same everywhere.
Evaluation TourSearch::evaluate(const Constraints& constraints, std::vector<Units> pi, const Ascent& ascent) {
  Evaluation best;
  best.pi = pi;
  std::vector<Units> direction(size_, 0);
  double scale = ascent.scale;
  int sinceBetter = 0;
  for (int step = 0; step < ascent.steps; ++step) {
    const Units before = best.tree.value;
    if (!measure(constraints, pi, best)) return best;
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
// false when the evaluation is over: no tour left below the limit, the best
// tree a tour, or the budget spent.
bool TourSearch::measure(const Constraints& constraints, const std::vector<Units>& pi, Evaluation& best) {
  if (!spend()) stopped_ = true;
  if (stopped_ || !builder_.build(constraints, pi, tree_)) {
    best.pruned = true;
    return false;
  }
  if (tree_.isTour() || tree_.value > best.tree.value) {
    best.tree = tree_;
    best.pi = pi;
  }
  best.pruned = best.tree.value > ceiling_;
  return !best.pruned && !best.tree.isTour();
}

// Takes an evaluation's 1-tree; fixes out each free edge whose forcing into
// that tree (in place of the dearest free edge it would close a cycle with)
// lifts the bound to the limit, since such an edge is in no tour below it,
// then fixes in the tree edges whose loss would (fixInIndispensable).
// Gives how many edges it fixed, or nothing when that leaves no tour.
std::optional<int> TourSearch::eliminate(Constraints& constraints, const Evaluation& evaluation) {
  const OneTree& tree = evaluation.tree;
  const int size = costs_.size();
  const auto at = [this](int i, int j) { return static_cast<std::size_t>(i) * size_ + static_cast<std::size_t>(j); };
  // dearest_[at(u, v)]: the dearest free edge on the tree path from u to v.
  dearest_.resize(size_ * size_);
  joined_.assign(1, 1);
  for (std::size_t k = 0; k + 2 < tree.edges.size(); ++k) {
    const auto [parent, v] = tree.edges[k];
    const Units edge =
        constraints.state(parent, v) == Edge::FREE ? multipliedCost(costs_, evaluation.pi, parent, v) : NO_BOUND;
    for (const int u : joined_) {
      const Units dearest = std::max(u == parent ? NO_BOUND : dearest_[at(u, parent)], edge);
      dearest_[at(u, v)] = dearest;
      dearest_[at(v, u)] = dearest;
    }
    joined_.push_back(v);
  }
  Units dearestAtZero = NO_BOUND;
  for (std::size_t k = tree.edges.size() - 2; k < tree.edges.size(); ++k)
    if (constraints.state(0, tree.edges[k].second) == Edge::FREE)
      dearestAtZero = std::max(dearestAtZero, multipliedCost(costs_, evaluation.pi, 0, tree.edges[k].second));

  int excluded = 0;
  for (int i = 0; i < size; ++i)
    for (int j = i + 1; j < size; ++j) {
      if (constraints.state(i, j) != Edge::FREE) continue;
      const Units replaced = i == 0 ? dearestAtZero : dearest_[at(i, j)];
      if (replaced != NO_BOUND && tree.value + multipliedCost(costs_, evaluation.pi, i, j) - replaced <= ceiling_)
        continue;
      if (!constraints.fixOut(i, j)) return std::nullopt;
      ++excluded;
    }
  const std::optional<int> included = fixInIndispensable(costs_, tree, evaluation.pi, ceiling_, constraints);
  if (!included) return std::nullopt;
  return excluded + *included;
}

//=================================================================================================
// The search tree.

// One search node: narrowed by elimination, then either a tour (the new best,
// its length the new limit; while listing, listed and split) or branched;
// its children, best bound first, go onto `pending` in reverse, so the last
// pushed is the next taken.
void TourSearch::explore(Constraints constraints, Evaluation evaluation, std::vector<Child>& pending) {
  if (!spend()) {
    stopped_ = true;
    return;
  }
  if (!evaluation.tree.isTour() || listing_) {
    const std::optional<int> excluded = eliminate(constraints, evaluation);
    if (!excluded) return;
    if (*excluded > 0) {
      evaluation = evaluate(constraints, evaluation.pi, BRANCH_ASCENT);
      if (evaluation.pruned) return;
    }
  }
  if (listing_ && evaluation.tree.isTour()) {
    list(constraints, evaluation, pending);
    return;
  }
  if (evaluation.tree.isTour()) {
    best_ = evaluation.tree.tour();
    setLimit(evaluation.tree.value);
    stopped_ = stopped_ || goal_ == Goal::ANY_TOUR;
    return;
  }
  // A search for any tour below the limit weighs the branchings at up to
  // STRONG_BRANCHING nodes, those of highest degree, and takes the one that
  // leaves fewest children, then the one of highest least bound: on boards
  // of many equal legs, where bounds rarely prune, that keeps the tree
  // small. The search for the shortest tour branches at once.
  const std::vector<int>& degree = evaluation.tree.degree;
  std::vector<int> candidates;
  for (int x = 0; x < costs_.size(); ++x)
    if (degree[static_cast<std::size_t>(x)] > 2) candidates.push_back(x);
  std::stable_sort(candidates.begin(), candidates.end(), [&](int x, int y) {
    return degree[static_cast<std::size_t>(x)] > degree[static_cast<std::size_t>(y)];
  });
  candidates.resize(std::min(candidates.size(), goal_ == Goal::ANY_TOUR ? STRONG_BRANCHING : std::size_t{1}));
  std::vector<Child> children;
  Units least = NO_BOUND;
  for (const int v : candidates) {
    std::vector<Child> trial = branchAt(constraints, evaluation, v);
    Units trialLeast = std::numeric_limits<Units>::max();
    for (const Child& child : trial) trialLeast = std::min(trialLeast, child.evaluation.tree.value);
    if (v == candidates[0] || trial.size() < children.size() ||
        (trial.size() == children.size() && trialLeast > least)) {
      children = std::move(trial);
      least = trialLeast;
    }
    if (children.empty()) return;
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const Child& x, const Child& y) { return x.evaluation.tree.value < y.evaluation.tree.value; });
  for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(std::move(*child));
}

// Depth first on a stack of its own, not the thread's: a board of many
// equal legs branches hundreds of levels deep. A child is looked at only
// once its elder siblings are done, against the limit as they left it.
void TourSearch::depthFirst(Constraints root, Evaluation evaluation) {
  std::vector<Child> pending;
  explore(std::move(root), std::move(evaluation), pending);
  while (!pending.empty() && !stopped_) {
    Child child = std::move(pending.back());
    pending.pop_back();
    if (child.evaluation.tree.value <= ceiling_)
      explore(std::move(child.constraints), std::move(child.evaluation), pending);
  }
}

// The children of branching at node v on the two dearest of its free tree
// edges, u1 and u2 (the likeliest to be out of a shortest tour, so that the
// children without them lift the bound most): both in, u1 in and u2 out,
// u1 out; those left after their ascent.
// Together they hold every tour of the parent. Among equal bounds the child
// with more edges fixed in comes first: it is nearer to a tour.
std::vector<TourSearch::Child> TourSearch::branchAt(const Constraints& constraints, const Evaluation& evaluation,
                                                    int v) {
  std::vector<int> free;
  for (const auto& [a, b] : evaluation.tree.edges)
    if ((a == v || b == v) && constraints.state(a, b) == Edge::FREE) free.push_back(a == v ? b : a);
  std::stable_sort(free.begin(), free.end(), [&](int a, int b) {
    return multipliedCost(costs_, evaluation.pi, v, a) > multipliedCost(costs_, evaluation.pi, v, b);
  });
  const int u1 = free[0], u2 = free[1];
  std::vector<Child> children;
  const auto add = [&](Constraints child, bool feasible) {
    if (!feasible) return;
    Evaluation childEvaluation = evaluate(child, evaluation.pi, BRANCH_ASCENT);
    if (!childEvaluation.pruned) children.push_back({std::move(child), std::move(childEvaluation)});
  };
  // Each child's edges are fixed before it is handed on: the order in which
  // a call's arguments are made is the compiler's choice.
  Constraints both = constraints, first = constraints, neither = constraints;
  const bool bothFeasible = both.fixIn(v, u1) && both.fixIn(v, u2);
  const bool firstFeasible = first.fixIn(v, u1) && first.fixOut(v, u2);
  const bool neitherFeasible = neither.fixOut(v, u1);
  add(std::move(both), bothFeasible);
  add(std::move(first), firstFeasible);
  add(std::move(neither), neitherFeasible);
  return children;
}

// Takes a branch whose 1-tree is a tour; lists it, shorter ones than those
// listed replacing them. The branch's other tours each lack one of its
// edges; child k holds those whose first such edge is its k-th: edges
// 0..k-1 in, edge k out. The children, in that order, go onto `pending` as
// explore's do. Past `most_` tours the listing ends: from then on only
// shorter tours are looked for.
void TourSearch::list(const Constraints& constraints, const Evaluation& evaluation, std::vector<Child>& pending) {
  const Units length = evaluation.tree.value;
  if (!listed_.empty() && length < tourCost(costs_, listed_[0])) listed_.clear();
  best_ = evaluation.tree.tour();
  listed_.push_back(*best_);
  setLimit(length + 1);
  if (listed_.size() > most_) {
    listing_ = false;
    setLimit(length);
    return;
  }
  const std::vector<int>& tour = *best_;
  std::vector<Child> children;
  Constraints kept = constraints;
  for (std::size_t k = 0; k < tour.size(); ++k) {
    const int a = tour[k], b = tour[(k + 1) % tour.size()];
    if (Constraints child = kept; child.fixOut(a, b)) {
      Evaluation childEvaluation = evaluate(child, evaluation.pi, BRANCH_ASCENT);
      if (!childEvaluation.pruned) children.push_back({std::move(child), std::move(childEvaluation)});
    }
    if (!kept.fixIn(a, b)) break;
  }
  for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(std::move(*child));
}

}  // namespace chipplan::detail
