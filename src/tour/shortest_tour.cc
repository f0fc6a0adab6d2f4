#include "tour/shortest_tour.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "tour/far_base_hole.h"
#include "tour/first_tour.h"
#include "tour/tie_rule.h"
#include "tour/tour_costs.h"
#include "tour/tour_on_a_line.h"
#include "tour/tour_places.h"
#include "tour/tour_search.h"

// How the shortest tour is found and proved.
//
// Exact lengths. Every coordinate is taken in whole millionths, so legs and
// tour lengths are whole numbers and every comparison is exact
// (tour_costs.h). A far base hole is first moved in to one with the same
// legs less a common shift, worked out without rounding (far_base_hole.h),
// so the orders of least travel are those of the entered base hole.
//
// Three methods, each giving the first shortest order by the tie rule:
// - up to TABLE_CHIP_LIMIT chips the subset table, which weighs every order;
// - chips on one line of the metric (a row, a column, a diagonal, all at one
//   place) a formula for the least way on through a set of chips, with which
//   the order is built position by position (tour_on_a_line.h). Such boards
//   have a great many shortest tours, and no bound short of the optimum to
//   the millionth would tell them apart;
// - any other board a branch and bound. Chips at one place merge into one
//   node (tour_places.h): by the triangle inequality a shortest tour of the
//   places, each place's chips visited together, is a shortest tour of the
//   chips. A good first tour (first_tour.h) gives the limit of a branch and
//   bound over edges whose bounds are Held-Karp 1-trees (tour_search.h):
//   every 1-tree under any multipliers costs no more than every tour that
//   keeps its fixed edges, computed in whole numbers, so a branch is cut
//   only when no length a tour can have (LengthGrid) lies between its bound
//   and the limit, an edge is fixed out when forcing it into the 1-tree lifts
//   the bound past the limit, and fixed in when losing it would. What is
//   left when the search ends is a
//   shortest tour and the proof that none is shorter. When no two chips
//   share a place, the search keeps the tours as short as the best as well:
//   a branch whose 1-tree is one is split into the branches without each of
//   its edges in turn, which hold every other tour of the branch once, so
//   that with up to FEW_SHORTEST of them the search ends with all of them,
//   and the first by the tie rule is read off the list. Otherwise, or when
//   the bound at the root already proves the first tour shortest (grids,
//   whose shortest tours are legion), the tie rule (tie_rule.h): position by
//   position, each chip below the one the current tour has there is tried,
//   by a search for a tour of the same length that starts so; the first that
//   has one is fixed. The work budget bounds this method only; should it run
//   out, the best tour found is given, unproved.
namespace chipplan {

using detail::Units;

namespace {

ShortestTour chipOrder(std::vector<int> tour, Units length, detail::Proof proof, double shift) {
  tour.erase(tour.begin());
  return {std::move(tour), static_cast<double>(length) / detail::UNITS_PER_LENGTH + 2 * shift,
          proof == detail::Proof::COMPLETE};
}

//=================================================================================================
// The subset table.

// Takes the costs of up to TABLE_CHIP_LIMIT chips; gives the first shortest
// tour. From the last subset down, the least way on from each chip through
// the chips not yet visited is one minimum over the next chip; then the tour
// is read forwards, each time the lowest chip that keeps the least way,
// which is the tie rule by construction. The table holds 2^N·N entries,
// 384 KiB for 12 chips and twice that for each chip more.
ShortestTour tourByTable(const detail::Costs& costs, double shift) {
  const int n = costs.size() - 1;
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
      Units best = visited == all ? costs(j + 1, 0) : std::numeric_limits<Units>::max();
      for (int k = 0; k < n; ++k)
        if (!(visited & bit(k))) best = std::min(best, costs(j + 1, k + 1) + rest[at(visited | bit(k), k)]);
      rest[at(visited, j)] = best;
    }

  Units length = n == 0 ? 0 : std::numeric_limits<Units>::max();
  for (int j = 0; j < n; ++j) length = std::min(length, costs(0, j + 1) + rest[at(bit(j), j)]);
  std::vector<int> tour{0};
  std::size_t visited = 0;
  for (Units left = length; visited != all;) {
    const int from = tour.back();
    for (int k = 0; k < n; ++k) {
      if (visited & bit(k)) continue;
      const Units way = costs(from, k + 1) + rest[at(visited | bit(k), k)];
      if (way == left) {
        left -= costs(from, k + 1);
        visited |= bit(k);
        tour.push_back(k + 1);
        break;
      }
    }
  }
  return chipOrder(std::move(tour), length, detail::Proof::COMPLETE, shift);
}

//=================================================================================================
// The search.

// Takes the costs of any number of chips and a work budget; gives a shortest
// tour of the board merged by place, proved unless the budget ran out, then
// the first of the shortest by the tie rule. The first tour's length is the
// limit of the search, so the search finds only what is shorter.
ShortestTour tourBySearch(const detail::Costs& costs, long workBudget, double shift) {
  const int n = costs.size() - 1;
  const std::vector<int> place = detail::placesOf(costs);
  std::vector<int> nodes(static_cast<std::size_t>(n + 1));
  std::iota(nodes.begin(), nodes.end(), 0);
  const detail::Places places = detail::mergePlaces(costs, place, nodes, 1);
  const int size = places.costs.size();

  std::vector<int> tour(static_cast<std::size_t>(size));
  std::iota(tour.begin(), tour.end(), 0);
  std::vector<Units> pi(static_cast<std::size_t>(size), 0);
  long budget = workBudget;
  bool spent = false;
  bool everyListed = false;
  if (size > 2) {
    tour = detail::nearestNeighbourTour(places.costs);
    detail::shorten(places.costs, tour, 0);
    detail::kickAndShorten(places.costs, tour, 0);
    detail::TourSearch search(places.costs, budget);
    if (size == n + 1) {
      detail::ShortestTours listed = search.shortestTours(tour, pi, detail::BOARD_ASCENT, detail::FEW_SHORTEST);
      tour = listed.tours[0];
      everyListed = listed.every;
      for (std::vector<int>& other : listed.tours) {
        if (other.back() < other[1]) std::reverse(other.begin() + 1, other.end());
        tour = std::min(tour, other);
      }
    } else if (const auto shorter = search.run(detail::Constraints(size), pi, detail::tourCost(places.costs, tour),
                                               detail::Goal::SHORTEST, detail::BOARD_ASCENT)) {
      tour = *shorter;
    }
    spent = search.spent();
  }
  std::vector<int> shortest{0};
  const std::vector<int> chipsInOrder = detail::chipsOfPlaceTour(places, tour);
  shortest.insert(shortest.end(), chipsInOrder.begin(), chipsInOrder.end());
  ShortestTour found = chipOrder(shortest, detail::tourCost(costs, shortest),
                                 spent ? detail::Proof::BUDGET_SPENT : detail::Proof::COMPLETE, shift);
  if (!spent && !everyListed && n > 1) {
    detail::FirstShortest first(costs, place, budget, std::move(shortest), places, pi);
    const detail::Proof proof = first.run();
    found = chipOrder(first.tour(), first.length(), proof, shift);
  }
  found.work = workBudget - budget;
  return found;
}

}  // namespace

//=================================================================================================
// Entry points.

double tableTravel(const SitePoint& baseHole, std::span<const SitePoint> chips, std::span<const int> order) {
  const detail::NearerBase nearer = detail::nearerBase(baseHole, chips);
  Units sum = 0;
  detail::UnitPoint at = nearer.base;
  for (const int chip : order) {
    const detail::UnitPoint next = detail::inUnits(chips[static_cast<std::size_t>(chip - 1)]);
    sum += detail::legUnits(at, next);
    at = next;
  }
  sum += detail::legUnits(at, nearer.base);
  return static_cast<double>(sum) / detail::UNITS_PER_LENGTH + 2 * nearer.shift;
}

ShortestTour findShortestTour(const SitePoint& baseHole, std::span<const SitePoint> chips, long workBudget) {
  const detail::NearerBase nearer = detail::nearerBase(baseHole, chips);
  const detail::Costs costs = detail::boardCosts(nearer.base, chips);
  if (static_cast<int>(chips.size()) <= TABLE_CHIP_LIMIT) return tourByTable(costs, nearer.shift);
  if (std::optional<detail::LineTour> line = detail::shortestTourOnALine(costs)) {
    ShortestTour found =
        chipOrder(line->tour, detail::tourCost(costs, line->tour), detail::Proof::COMPLETE, nearer.shift);
    found.work = line->work;
    return found;
  }
  return tourBySearch(costs, workBudget, nearer.shift);
}

ShortestTour shortestTourBySearch(const SitePoint& baseHole, std::span<const SitePoint> chips, long workBudget) {
  const detail::NearerBase nearer = detail::nearerBase(baseHole, chips);
  return tourBySearch(detail::boardCosts(nearer.base, chips), workBudget, nearer.shift);
}

}  // namespace chipplan
