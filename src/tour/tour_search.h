// The branch and bound over edges with Held-Karp bounds: the elimination of
// edges by 1-trees (one_tree.h), and the search tree.
#pragma once

#include <optional>
#include <vector>

#include "tour/one_tree.h"
#include "tour/tour_constraints.h"
#include "tour/tour_costs.h"

namespace chipplan::detail {

//=================================================================================================
// Elimination by a 1-tree.

// Edges of a 1-tree that every tour below a limit keeps. Takes a 1-tree of `constraints` under the multipliers `pi` and
// the greatest length a tour may have (`ceiling`); fixes in each free edge of the tree whose loss would lift the bound
// above the ceiling, and gives how many, or nothing when that leaves no tour. The edge a tour takes instead of a tree
// edge away from node 0 crosses the cut the edge leaves in the tree, so without the edge a tour costs at least the tree
// less the edge plus the cheapest other edge across (fixed out edges left out: no tour below the limit takes them); one
// of the two edges at node 0 is replaced at least by the third cheapest there.
[[nodiscard]] std::optional<int> fixInIndispensable(const Costs& costs, const OneTree& tree,
                                                    const std::vector<Units>& pi, Units ceiling,
                                                    Constraints& constraints);

//=================================================================================================
// The search.

// How long a subgradient ascent runs: at most `steps` steps, the first
// `scale` times Polyak's step, the scale halved after `patience` steps in a
// row without a better bound, and the ascent over once the scale falls below
// a least scale, where the bound hardly moves any more. Boards of many equal
// legs (grids, clusters) need the long patience of the ascent over the whole
// board; subproblems and branches start from multipliers that are nearly
// right. Chosen on the benchmark boards for the least work at the 99th
// percentile with no board near the budget; a patience of 30 at the board
// leaves a grid to spend it.
struct Ascent {
  int steps;
  int patience;
  double scale;
};
// The search counts in quarter millionths, so that multipliers can take
// quarters: on boards to six decimals the ascent then comes closer to the
// optimum before its steps round to nothing (two rows of 30 chips needed up
// to 39,650 units of work, now 18,189). Finer still upsets the ascent on
// grids of a millionth's pitch.
inline constexpr Units FINER = 4;
inline constexpr Ascent BOARD_ASCENT = {3000, 50, 1.0};
inline constexpr Ascent REST_ASCENT = {300, 10, 1.0};
inline constexpr Ascent BRANCH_ASCENT = {4, 4, 1.0};

// What a search is after below its limit.
enum class Goal { SHORTEST, ANY_TOUR };

// The shortest tours a search met: every one of them when `every`.
struct ShortestTours {
  std::vector<std::vector<int>> tours;
  bool every = false;
};

struct Evaluation {
  bool pruned = false;  // no tour below the limit here
  OneTree tree;         // the best bound's 1-tree
  std::vector<Units> pi;
};

// Each search node's 1-tree bound is raised by subgradient steps on the node
// multipliers, edges whose forcing would lift the bound to the limit are
// fixed out and tree edges whose loss would are fixed in, and a node
// branches at a node of degree above 2 on the two dearest of its free tree
// edges (both in; one in and one out; the first out). A branch is cut when
// its bound leaves no length of the costs' LengthGrid below the limit, so
// only when no tour in it is below the limit. All work is drawn from the
// shared budget, one unit per search node and per 1-tree.
class TourSearch {
 public:
  TourSearch(const Costs& costs, long& budget);

  // Limits are in millionths, multipliers in what the search counts in.
  //
  // Takes the fixed edges of `root` and multipliers to start from; gives a
  // tour (nodes from 0) cheaper than `limit` that keeps the fixed edges —
  // the cheapest, or for ANY_TOUR the first found — or nothing when there
  // is none or the budget ran out (see spent). `pi` returns the root's best
  // multipliers, a good start for a related search.
  std::optional<std::vector<int>> run(const Constraints& root, std::vector<Units>& pi, Units limit, Goal goal,
                                      const Ascent& ascent);

  // Takes a tour (nodes from 0) and multipliers to start from; gives the
  // shortest tours, every one of them when there are at most `most`,
  // otherwise one, which is `tour` when none is shorter (or the budget ran
  // out). A branch whose 1-tree is one of them is split into the branches
  // without each of its edges in turn, the edges before it kept, so each is
  // met once; once there are more than `most`, the search goes on as run.
  // When the bound at the root proves `tour` shortest by itself, that is all
  // it gives.
  ShortestTours shortestTours(const std::vector<int>& tour, std::vector<Units>& pi, const Ascent& ascent,
                              std::size_t most);

  // One bound with the given multipliers: true when it rules out every tour
  // cheaper than `limit` that keeps the fixed edges.
  bool ruledOut(const Constraints& constraints, const std::vector<Units>& pi, Units limit);

  // Fixes out the edges of no tour cheaper than `limit`, by one bound with
  // the given multipliers. False when that leaves no such tour at all; the
  // constraints are then of no further use.
  [[nodiscard]] bool narrow(Constraints& constraints, const std::vector<Units>& pi, Units limit);

  bool spent() const { return budget_ <= 0; }

 private:
  struct Child {
    Constraints constraints;
    Evaluation evaluation;
  };

  bool spend();
  void setLimit(Units limit);
  Evaluation evaluate(const Constraints& constraints, std::vector<Units> pi, const Ascent& ascent);
  bool measure(const Constraints& constraints, const std::vector<Units>& pi, Evaluation& best);
  std::optional<int> eliminate(Constraints& constraints, const Evaluation& evaluation);
  void explore(Constraints constraints, Evaluation evaluation, std::vector<Child>& pending);
  void depthFirst(Constraints root, Evaluation evaluation);
  std::vector<Child> branchAt(const Constraints& constraints, const Evaluation& evaluation, int v);
  void list(const Constraints& constraints, const Evaluation& evaluation, std::vector<Child>& pending);

  const Costs costs_;
  const LengthGrid grid_;
  long& budget_;
  const std::size_t size_;
  OneTreeBuilder builder_;
  Units limit_ = 0;
  Units ceiling_ = 0;  // the greatest length on the grid below the limit
  Goal goal_ = Goal::SHORTEST;
  bool stopped_ = false;
  std::optional<std::vector<int>> best_;
  // The shortest tours met so far while shortestTours lists them.
  bool listing_ = false;
  std::size_t most_ = 0;
  std::vector<std::vector<int>> listed_;
  // Working space of evaluate and eliminate.
  OneTree tree_;
  std::vector<Units> dearest_;
  std::vector<int> joined_;
};

}  // namespace chipplan::detail
