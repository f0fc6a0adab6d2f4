#include "split/split_bound.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

#include "tour/one_tree.h"
#include "tour/tour_constraints.h"

// Why no split can travel less than the bound.
//
// A split puts the M chips into K jobs of at most Q chips; each job's travel
// is a closed tour from the base hole (node 0) through its chips. Legs are
// Chebyshev distances in whole millionths, so they keep the triangle
// inequality and every sum below is exact.
//
// The radial bound. A job whose farthest chip from the base hole is m away
// travels at least 2m: its tour goes out to that chip and back, and by the
// triangle inequality each way is at least m long. Let the jobs' farthest
// distances be m_1 >= m_2 >= ... >= m_K and the chips' distances
// d_(1) >= d_(2) >= ... >= d_(M). Every chip farther than m_j lies in one of
// the jobs 1 .. j-1, which hold at most (j-1)Q chips, so
// m_j >= d_((j-1)Q+1), and the total is at least 2 Σ_j d_((j-1)Q+1).
//
// The route bound (the q-routes of Christofides, Mingozzi and Toth, under
// Lagrange multipliers). Give every chip i any price p_i, and let a route of
// load q be any walk 0 -> v_1 -> ... -> v_q -> 0 over chips, repeats
// allowed but never straight back (v_k+2 != v_k), of cost its legs less the
// prices of its q visits. A job of q chips is such a route, visiting each of
// its chips once; so with f(q) the least cost of a route of load q (f(0) = 0),
// a split's total is
//   Σ_jobs (travel - prices of its chips) + Σ_i p_i  >=  Σ_jobs f(q_j) + Σ_i p_i,
// and since the loads q_j lie in 0..Q and add up to M, the total is at least
//   min { Σ_j f(q_j) : K loads in 0..Q adding up to M } + Σ_i p_i
// for any prices. f comes from a table over load and last chip that keeps,
// for each entry, the best walk and the best one from another chip before,
// so that a walk never steps straight back; the loads from a table over jobs
// and chips placed. The prices are then raised by subgradient steps towards
// the chips the least routes miss and lowered at those they visit twice,
// which lifts the bound towards the best any prices give; every price, step
// and sum is a whole number of millionths, so each value is a bound exactly.
//
// The tour bound. The K tours, joined at the base hole, are one closed walk
// through every chip that passes the base hole K times; leaving out all its
// visits but one, each a shortcut by the triangle inequality, gives one
// tour through the base hole and every chip that is no longer. So the total
// is at least the shortest such tour, and so at least its Held-Karp bound:
// every 1-tree under any node multipliers, raised by subgradient steps as
// the solver raises its own (tour_search.h). Where the route bound lets a
// route circle within a cluster, this one must still join the clusters.
//
// The split's bound is the greatest of the three. On one job the solver's
// proved tour is a better one; the caller takes it.
namespace chipplan {

using detail::Units;

namespace {

constexpr Units NONE = std::numeric_limits<Units>::max() / 4;
// Steps of the ascent without a better bound before its step is halved, and
// the halvings before it ends.
constexpr int PATIENCE = 8;
constexpr int HALVINGS = 6;

// The least routes of each load under the prices.
class RouteTable {
 public:
  RouteTable(const BoardMeasure& measure, int jobSize)
      : measure_(measure),
        chips_(measure.chipCount()),
        loads_(jobSize),
        best_(cells()),
        bestFrom_(cells()),
        other_(cells()),
        otherFrom_(cells()) {}

  long work() const { return static_cast<long>(loads_) * chips_ * chips_; }

  // Fills f(1..Q) for the prices (price[i] for chip node i + 1).
  void fill(const std::vector<Units>& price) {
    for (int i = 0; i < chips_; ++i) keep(1, i, measure_.leg(0, i + 1) - price[static_cast<std::size_t>(i)], -1);
    for (int q = 2; q <= loads_; ++q)
      for (int i = 0; i < chips_; ++i) {
        Units first = NONE, second = NONE;
        int firstFrom = -1, secondFrom = -1;
        for (int j = 0; j < chips_; ++j) {
          if (j == i) continue;
          const std::size_t at = cell(q - 1, j);
          const Units before = bestFrom_[at] == i ? other_[at] : best_[at];
          if (before >= NONE) continue;
          const Units walk = before + measure_.leg(j + 1, i + 1);
          if (walk < first) {
            second = first;
            secondFrom = firstFrom;
            first = walk;
            firstFrom = j;
          } else if (walk < second) {
            second = walk;
            secondFrom = j;
          }
        }
        const Units visit = price[static_cast<std::size_t>(i)];
        const std::size_t at = cell(q, i);
        best_[at] = first >= NONE ? NONE : first - visit;
        bestFrom_[at] = firstFrom;
        other_[at] = second >= NONE ? NONE : second - visit;
        otherFrom_[at] = secondFrom;
      }
  }

  // The least cost of a route of load q, and its last chip.
  std::pair<Units, int> least(int q) const {
    Units cost = NONE;
    int last = -1;
    for (int i = 0; i < chips_; ++i) {
      const Units value = best_[cell(q, i)];
      if (value < NONE && value + measure_.leg(i + 1, 0) < cost) {
        cost = value + measure_.leg(i + 1, 0);
        last = i;
      }
    }
    return {cost, last};
  }

  // Counts the visits of the least route of load q that ends at `last`.
  void visit(int q, int last, std::vector<int>& visits) const {
    int next = -1;
    for (int at = last; q >= 1; --q) {
      ++visits[static_cast<std::size_t>(at)];
      const std::size_t c = cell(q, at);
      const int from = bestFrom_[c] == next && q > 1 ? otherFrom_[c] : bestFrom_[c];
      next = at;
      at = from;
    }
  }

 private:
  std::size_t cells() const { return static_cast<std::size_t>(loads_ + 1) * static_cast<std::size_t>(chips_); }
  std::size_t cell(int q, int i) const {
    return static_cast<std::size_t>(q) * static_cast<std::size_t>(chips_) + static_cast<std::size_t>(i);
  }
  void keep(int q, int i, Units cost, int from) {
    best_[cell(q, i)] = cost;
    bestFrom_[cell(q, i)] = from;
    other_[cell(q, i)] = NONE;
    otherFrom_[cell(q, i)] = -1;
  }

  const BoardMeasure& measure_;
  int chips_;
  int loads_;
  std::vector<Units> best_;
  std::vector<int> bestFrom_;
  std::vector<Units> other_;
  std::vector<int> otherFrom_;
};

}  // namespace

Units radialBound(const BoardMeasure& measure, int jobSize, int jobs) {
  std::vector<Units> distance;
  for (int i = 1; i <= measure.chipCount(); ++i) distance.push_back(measure.leg(0, i));
  std::sort(distance.begin(), distance.end(), std::greater<>());
  Units bound = 0;
  for (int j = 0; j < jobs; ++j) {
    const std::size_t rank = static_cast<std::size_t>(j) * static_cast<std::size_t>(jobSize);
    if (rank < distance.size()) bound += 2 * distance[rank];
  }
  return bound;
}

Units routeBound(const BoardMeasure& measure, int jobSize, int jobs, Units upper, long work) {
  const int chips = measure.chipCount();
  if (chips == 0) return 0;
  // A route never needs more visits than there are chips.
  const int most = std::min(jobSize, chips);
  RouteTable table(measure, most);
  // A chip's price starts at its share of the radial travel.
  std::vector<Units> price(static_cast<std::size_t>(chips));
  for (int i = 0; i < chips; ++i) price[static_cast<std::size_t>(i)] = 2 * measure.leg(0, i + 1) / jobSize;
  // place[k][m]: the least cost of k routes of m visits in all, with the load of the last.
  const auto row = static_cast<std::size_t>(chips + 1);
  std::vector<Units> place(static_cast<std::size_t>(jobs + 1) * row);
  std::vector<int> load(place.size());
  std::vector<Units> least(static_cast<std::size_t>(most + 1));
  std::vector<int> last(least.size());
  std::vector<int> visits(static_cast<std::size_t>(chips));

  Units bound = std::numeric_limits<Units>::min();
  double scale = 1;
  int sinceBetter = 0, halvings = 0;
  for (long spent = 0; spent + table.work() <= work && halvings <= HALVINGS; spent += table.work()) {
    table.fill(price);
    least[0] = 0;
    for (int q = 1; q <= most; ++q)
      std::tie(least[static_cast<std::size_t>(q)], last[static_cast<std::size_t>(q)]) = table.least(q);
    std::fill(place.begin(), place.end(), NONE);
    place[0] = 0;
    for (int k = 1; k <= jobs; ++k)
      for (int m = 0; m <= chips; ++m)
        for (int q = 0; q <= std::min(most, m); ++q) {
          const Units before = place[static_cast<std::size_t>(k - 1) * row + static_cast<std::size_t>(m - q)];
          const Units route = least[static_cast<std::size_t>(q)];
          if (before >= NONE || route >= NONE) continue;
          const std::size_t at = static_cast<std::size_t>(k) * row + static_cast<std::size_t>(m);
          if (before + route < place[at]) {
            place[at] = before + route;
            load[at] = q;
          }
        }
    Units value = place[static_cast<std::size_t>(jobs) * row + static_cast<std::size_t>(chips)];
    for (const Units p : price) value += p;
    if (value > bound) {
      bound = value;
      sinceBetter = 0;
    } else if (++sinceBetter == PATIENCE) {
      scale /= 2;
      ++halvings;
      sinceBetter = 0;
    }
    std::fill(visits.begin(), visits.end(), 0);
    for (int k = jobs, m = chips; k > 0; --k) {
      const int q = load[static_cast<std::size_t>(k) * row + static_cast<std::size_t>(m)];
      if (q > 0) table.visit(q, last[static_cast<std::size_t>(q)], visits);
      m -= q;
    }
    Units norm = 0;
    for (const int v : visits) norm += (1 - v) * (1 - v);
    if (norm == 0 || upper <= value) break;
    const double length = scale * static_cast<double>(upper - value) / static_cast<double>(norm);
    for (int i = 0; i < chips; ++i)
      price[static_cast<std::size_t>(i)] += static_cast<Units>(length * (1 - visits[static_cast<std::size_t>(i)]));
  }
  return bound;
}

Units tourBound(const BoardMeasure& measure, Units upper, long work) {
  const int size = measure.costs.size();
  if (size < 3) return 0;
  const detail::Constraints free(size);
  detail::OneTreeBuilder builder(measure.costs);
  detail::OneTree tree;
  std::vector<Units> pi(static_cast<std::size_t>(size), 0);
  Units bound = 0;
  double scale = 1;
  int sinceBetter = 0, halvings = 0;
  const long step = static_cast<long>(size) * size;
  for (long spent = 0; spent + step <= work && halvings <= HALVINGS; spent += step) {
    if (!builder.build(free, pi, tree)) break;
    if (tree.value > bound) {
      bound = tree.value;
      sinceBetter = 0;
    } else if (++sinceBetter == PATIENCE) {
      scale /= 2;
      ++halvings;
      sinceBetter = 0;
    }
    Units norm = 0;
    for (const int degree : tree.degree) norm += (degree - 2) * (degree - 2);
    if (norm == 0 || upper <= tree.value) break;
    const double length = scale * static_cast<double>(upper - tree.value) / static_cast<double>(norm);
    for (int v = 0; v < size; ++v)
      pi[static_cast<std::size_t>(v)] += static_cast<Units>(length * (tree.degree[static_cast<std::size_t>(v)] - 2));
  }
  return bound;
}

Units splitLowerBound(const BoardMeasure& measure, int jobSize, int jobs, Units upper, long work) {
  return std::max({radialBound(measure, jobSize, jobs), routeBound(measure, jobSize, jobs, upper, work),
                   tourBound(measure, upper, work / 2)});
}

}  // namespace chipplan
