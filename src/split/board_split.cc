#include "split/board_split.h"

#include <algorithm>
#include <set>
#include <utility>

#include "split/set_tours.h"
#include "split/split_bound.h"
#include "split/sweep_split.h"

// How a board is split.
//
// The fewest jobs, K = ⌈M/Q⌉ for M chips and jobs of at most Q, since every
// job means loading the table and its cassettes again; among splits into K
// jobs, the least total travel, each job's travel its shortest tour from the
// base hole and back as the tour solver proves it.
//
// The starts: the best sweeps. The chips are taken by angle around the base
// hole and cut into K arcs, K - 1 of Q chips and the last of the rest, from
// every chip in turn (sweep_split.h). Each arc is one of at most 2M sets, so
// every sweep is measured exactly, and the best sweep bounds the result.
// Beside them, the cuts of the sweep: arcs of any length up to Q wherever a
// table over the arcs' estimated travel puts them, which follows the gaps
// of the board where fixed lengths cut through a cluster. Jobs that each take
// one direction from the base hole share its legs out and back the least, and
// on clusters set well apart the best of these is already the best split.
// The SPLIT_STARTS best of them, by exact travel, are each searched from.
//
// The search: exchanges of runs of chips between two jobs, a run being up to
// RUN chips that a job's tour visits one after another, from a chip towards
// the jobs of its nearest chips, where a border between jobs runs; a run of
// the other job comes back in exchange, or none when it has room. Runs keep
// a cluster's chips together, so a cluster can change jobs in one step
// where single chips would each make the travel worse on the way. An
// exchange is judged in three steps of rising cost: the travel of the two
// jobs' exact tours with the runs taken out and put in at their cheapest
// places, either way round; for the best two of those, the same tours
// shortened by 2-opt and Or-opt; and when those come out shorter than the
// two jobs' exact travel (or within 1/SLACK_PARTS of it, once nothing
// shorter is left), both jobs are solved exactly, and the exchange is kept
// only when their exact travel is less. The shortened tours are tours of the
// new jobs, so an exchange they find shorter is shorter exactly as well,
// unless the solver's budget ran out; each kept exchange lowers the total by
// a whole millionth or more, so the search ends. Every set's tour is solved
// once and kept; a search that meets the split an earlier one ended at stops
// there, as nothing was left to keep from it. The least total of the
// searches is the split.
//
// Deterministic: chips are taken in the board's order, candidates in a fixed
// order with ties to the lower chip, and the work is counted in sets solved
// (SPLIT_BUDGET), never in time. The sweeps' sets are not counted: they
// bound the result, and their work is at most 2M sets and a few cuts.
//
// The jobs are then numbered counterclockwise around the base hole from +X
// by the direction of the sum of their chips' offsets from it (the
// direction of their centre), so that they go round the board in order.
namespace chipplan {

using detail::Units;

namespace {

constexpr int NEIGHBOURS = 8;
// The best cuts of the sweep by estimate that are solved exactly.
constexpr std::size_t CUTS = 3;
// Moves shortened to within this part of the two jobs' travel are solved too
// once no shorter one is left: the shortened tours run over the shortest,
// and a wider margin spends the budget on moves that are not kept.
constexpr Units SLACK_PARTS = 200;
// The moves between two jobs that are shortened, by the first step's travel.
constexpr std::size_t TRIES = 2;
// The longest run of a tour moved at once: a run keeps the chips of a
// cluster together.
constexpr int RUN = 8;

class SplitSearch {
 public:
  SplitSearch(const BoardMeasure& measure, SetTours& tours, int jobSize, Split split, long budget)
      : measure_(measure),
        tours_(tours),
        jobSize_(jobSize),
        split_(std::move(split)),
        jobOf_(static_cast<std::size_t>(measure.chipCount())),
        budget_(budget),
        start_(tours.solved()) {
    for (std::size_t j = 0; j < split_.size(); ++j)
      for (const int chip : split_[j]) jobOf_[static_cast<std::size_t>(chip)] = static_cast<int>(j);
    nearest_.resize(jobOf_.size());
    const int count = measure.chipCount();
    for (int a = 0; a < count; ++a) {
      std::vector<int> others;
      for (int b = 0; b < count; ++b)
        if (b != a) others.push_back(b);
      const auto nearer = [&](int b, int c) {
        const Units lb = measure.leg(a + 1, b + 1), lc = measure.leg(a + 1, c + 1);
        return lb != lc ? lb < lc : b < c;
      };
      const auto keep = std::min(others.size(), static_cast<std::size_t>(NEIGHBOURS));
      std::partial_sort(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(keep), others.end(), nearer);
      others.resize(keep);
      nearest_[static_cast<std::size_t>(a)] = std::move(others);
    }
  }

  // Takes the start split and the splits earlier searches ended at; leaves
  // in split() a split no worse, with the moves and swaps above until none
  // is kept, the budget is spent or an earlier end is met (whose moves were
  // all tried there already), and adds it to `ends` when no move is left.
  void run(std::set<Split>& ends) {
    if (split_.size() < 2) return;
    const auto atAnEnd = [&] { return ends.contains(normal()); };
    for (bool slack = false;;) {
      bool kept = false;
      for (int a = 0; a < measure_.chipCount() && !spent(); ++a)
        for (const int job : jobsNear(a))
          if (tryMoves(a, job, slack)) {
            kept = true;
            if (atAnEnd()) return;
          }
      if (spent()) return;
      if (kept) {
        slack = false;
      } else if (!slack) {
        slack = true;
      } else {
        ends.insert(normal());
        return;
      }
    }
  }

  const Split& split() const { return split_; }
  long work() const { return tours_.solved() - start_; }

 private:
  Split normal() const {
    Split jobs = split_;
    std::sort(jobs.begin(), jobs.end());
    return jobs;
  }

  bool spent() const { return work() >= budget_; }

  std::vector<int> jobsNear(int a) const {
    std::vector<int> jobs;
    const int own = jobOf_[static_cast<std::size_t>(a)];
    for (const int b : nearest_[static_cast<std::size_t>(a)]) {
      const int job = jobOf_[static_cast<std::size_t>(b)];
      if (job != own && std::find(jobs.begin(), jobs.end(), job) == jobs.end()) jobs.push_back(job);
    }
    return jobs;
  }

  // A run of chips of a tour: `length` chips from position `first`.
  struct Run {
    int first = 0;
    int length = 0;
  };

  // The node at position p of the order, the base hole beyond either end.
  static int nodeAt(const std::vector<int>& order, int p) {
    return p < 0 || p >= static_cast<int>(order.size()) ? 0 : order[static_cast<std::size_t>(p)] + 1;
  }

  Units inside(const std::vector<int>& order, Run run) const {
    Units sum = 0;
    for (int p = run.first; p + 1 < run.first + run.length; ++p)
      sum += measure_.leg(nodeAt(order, p), nodeAt(order, p + 1));
    return sum;
  }

  // What taking the run out of the tour saves, its own legs included.
  Units saved(const std::vector<int>& order, Run run) const {
    if (run.length == 0) return 0;
    const int before = nodeAt(order, run.first - 1), after = nodeAt(order, run.first + run.length);
    return measure_.leg(before, nodeAt(order, run.first)) + inside(order, run) +
           measure_.leg(nodeAt(order, run.first + run.length - 1), after) - measure_.leg(before, after);
  }

  // The least that putting `run` of `from` into `order`, with its own run
  // `out` taken out, adds, its own legs included, either way round.
  Units added(const std::vector<int>& order, Run out, const std::vector<int>& from, Run run) const {
    if (run.length == 0) return 0;
    const int first = nodeAt(from, run.first), last = nodeAt(from, run.first + run.length - 1);
    Units best = 0;
    bool any = false;
    const auto edge = [&](int u, int v) {
      const Units cost =
          std::min(measure_.leg(u, first) + measure_.leg(last, v), measure_.leg(u, last) + measure_.leg(first, v)) -
          measure_.leg(u, v);
      if (!any || cost < best) best = cost;
      any = true;
    };
    const int size = static_cast<int>(order.size());
    for (int p = -1; p < size; ++p) {
      if (out.length > 0 && p >= out.first - 1 && p < out.first + out.length) continue;
      edge(nodeAt(order, p), nodeAt(order, p + 1));
    }
    if (out.length > 0) edge(nodeAt(order, out.first - 1), nodeAt(order, out.first + out.length));
    return best + inside(from, run);
  }

  static std::vector<int> without(const std::vector<int>& order, Run run) {
    std::vector<int> rest(order.begin(), order.begin() + run.first);
    rest.insert(rest.end(), order.begin() + run.first + run.length, order.end());
    return rest;
  }

  // The order with `run` of `from` put in at its cheapest place and way round.
  std::vector<int> with(std::vector<int> order, const std::vector<int>& from, Run run) const {
    if (run.length == 0) return order;
    std::vector<int> chips(from.begin() + run.first, from.begin() + run.first + run.length);
    Units best = 0;
    std::size_t at = 0;
    bool turned = false;
    for (std::size_t p = 0; p <= order.size(); ++p) {
      const int u = nodeAt(order, static_cast<int>(p) - 1), v = nodeAt(order, static_cast<int>(p));
      const Units kept = measure_.leg(u, chips.front() + 1) + measure_.leg(chips.back() + 1, v) - measure_.leg(u, v);
      const Units back = measure_.leg(u, chips.back() + 1) + measure_.leg(chips.front() + 1, v) - measure_.leg(u, v);
      if (p == 0 || std::min(kept, back) < best) {
        best = std::min(kept, back);
        at = p;
        turned = back < kept;
      }
    }
    if (turned) std::reverse(chips.begin(), chips.end());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), chips.begin(), chips.end());
    return order;
  }

  // Takes chip a and another job; keeps the best exchange of a run of a's
  // tour from a on with a run of the other job's (none when it has room),
  // when the exact tours confirm it.
  bool tryMoves(int a, int to, bool slack) {
    const int from = jobOf_[static_cast<std::size_t>(a)];
    const SetTour& source = tours_.of(split_[static_cast<std::size_t>(from)]);
    const SetTour& target = tours_.of(split_[static_cast<std::size_t>(to)]);
    const std::vector<int> sourceOrder = source.order, targetOrder = target.order;
    const Units before = source.units + target.units;
    const int sourceSize = static_cast<int>(sourceOrder.size()), targetSize = static_cast<int>(targetOrder.size());
    const int at = static_cast<int>(std::find(sourceOrder.begin(), sourceOrder.end(), a) - sourceOrder.begin());

    struct Move {
      Units estimate;
      Run out;
      Run back;
      bool operator<(const Move& other) const { return estimate < other.estimate; }
    };
    std::vector<Move> moves;
    for (int length = 1; length <= std::min(RUN, sourceSize - at); ++length) {
      const Run out{at, length};
      const Units left = source.units - saved(sourceOrder, out);
      for (int backLength = 0; backLength <= std::min(RUN, targetSize); ++backLength) {
        const int room = targetSize - backLength + length;
        if (room > jobSize_ || sourceSize - length + backLength > jobSize_ || sourceSize - length + backLength == 0)
          continue;
        for (int first = 0; first + backLength <= targetSize; ++first) {
          const Run back{first, backLength};
          moves.push_back({left + added(sourceOrder, out, targetOrder, back) + target.units - saved(targetOrder, back) +
                               added(targetOrder, back, sourceOrder, out),
                           out, back});
          if (backLength == 0) break;
        }
      }
    }
    const auto tries = std::min(moves.size(), TRIES);
    std::partial_sort(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(tries), moves.end());
    const Units allowed = before + (slack ? before / SLACK_PARTS : 0);
    for (std::size_t t = 0; t < tries && !spent(); ++t) {
      const Move& move = moves[t];
      const std::vector<int> newSource = with(without(sourceOrder, move.out), targetOrder, move.back);
      const std::vector<int> newTarget = with(without(targetOrder, move.back), sourceOrder, move.out);
      if (shortenedTour(measure_, newSource) + shortenedTour(measure_, newTarget) >= allowed) continue;
      std::vector<int> sourceSet = newSource, targetSet = newTarget;
      std::sort(sourceSet.begin(), sourceSet.end());
      std::sort(targetSet.begin(), targetSet.end());
      if (tours_.of(sourceSet).units + tours_.of(targetSet).units >= before) continue;
      for (const int chip : newTarget) jobOf_[static_cast<std::size_t>(chip)] = to;
      for (const int chip : newSource) jobOf_[static_cast<std::size_t>(chip)] = from;
      split_[static_cast<std::size_t>(from)] = std::move(sourceSet);
      split_[static_cast<std::size_t>(to)] = std::move(targetSet);
      return true;
    }
    return false;
  }

  const BoardMeasure& measure_;
  SetTours& tours_;
  int jobSize_;
  Split split_;
  std::vector<int> jobOf_;
  std::vector<std::vector<int>> nearest_;
  long budget_;
  long start_;
};

// The jobs counterclockwise around the base hole from +X by the direction
// of their centre; of equal directions the one with the lower first chip.
void orderAround(const BoardMeasure& measure, Split& split) {
  const detail::UnitPoint base = measure.points[0];
  const auto centre = [&](const std::vector<int>& job) {
    detail::UnitPoint sum;
    for (const int chip : job) {
      sum.x += measure.points[static_cast<std::size_t>(chip + 1)].x - base.x;
      sum.y += measure.points[static_cast<std::size_t>(chip + 1)].y - base.y;
    }
    return sum;
  };
  std::sort(split.begin(), split.end(), [&](const std::vector<int>& a, const std::vector<int>& b) {
    const detail::UnitPoint ca = centre(a), cb = centre(b);
    if (angleBefore(ca, cb)) return true;
    if (angleBefore(cb, ca)) return false;
    return a.front() < b.front();
  });
}

}  // namespace

BoardSplit splitBoard(const SitePoint& baseHole, std::span<const SitePoint> chips, int jobSize, long budget,
                      int starts) {
  const BoardMeasure measure(baseHole, chips);
  SetTours tours(baseHole, chips, measure);
  const int count = measure.chipCount();
  const int jobs = jobsFor(count, jobSize);
  BoardSplit result;
  std::vector<Split> sweeps = bestSweepSplits(measure, tours, jobSize, static_cast<std::size_t>(starts));
  result.sweepTotal = measure.travelOf(splitUnits(sweeps.front(), tours), jobs);
  for (Split& cuts : bestCutSweeps(measure, jobSize, CUTS)) sweeps.push_back(std::move(cuts));
  std::stable_sort(sweeps.begin(), sweeps.end(),
                   [&](const Split& a, const Split& b) { return splitUnits(a, tours) < splitUnits(b, tours); });
  sweeps.erase(std::unique(sweeps.begin(), sweeps.end()), sweeps.end());
  sweeps.resize(std::min(sweeps.size(), static_cast<std::size_t>(starts)));
  result.simplestTotal = measure.travelOf(splitUnits(simplestSplit(count, jobSize), tours), jobs);

  Split split;
  Units least = 0;
  std::set<Split> ends;
  for (Split& start : sweeps) {
    SplitSearch search(measure, tours, jobSize, std::move(start), budget / starts);
    search.run(ends);
    const Units total = splitUnits(search.split(), tours);
    if (split.empty() || total < least) {
      least = total;
      split = search.split();
    }
  }
  orderAround(measure, split);
  Units total = 0;
  bool proved = true;
  for (std::vector<int>& chipsOfJob : split) {
    const SetTour& tour = tours.of(chipsOfJob);
    total += tour.units;
    proved = proved && tour.proved;
    result.jobs.push_back({std::move(chipsOfJob), tour.order, tour.travel, tour.proved});
  }
  result.total = measure.travelOf(total, jobs);
  const Units bound = jobs == 1 && proved ? total : splitLowerBound(measure, jobSize, jobs, total);
  result.bound = measure.travelOf(bound, jobs);
  return result;
}

}  // namespace chipplan
