#include "tour/tour_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "tour/shortest_tour.h"

namespace chipplan::detail {
namespace {

// The search lists every shortest tour, each once, while there are few, on
// boards of many ties; past the most it lists, or when the bound at the root
// proves the first tour shortest by itself, it gives one shortest tour.
TEST(TourSearch, ListsEveryShortestTourWhileThereAreFew) {
  std::mt19937 random(24);
  int listed = 0;
  for (int board = 0; board < 40; ++board) {
    std::vector<SitePoint> chips;
    for (int k = 0; k < 7; ++k)
      chips.push_back({1.0 * std::uniform_int_distribution<int>(0, 4)(random), 2.0 * (k % 3)});
    const Costs costs = boardCosts({0, 0}, chips);
    std::vector<int> tour{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<std::vector<int>> shortest;
    Units least = tourCost(costs, tour);
    do {
      const Units length = tourCost(costs, tour);
      if (length < least) shortest.clear();
      least = std::min(least, length);
      if (length == least && tour.back() > tour[1]) shortest.push_back(tour);
    } while (std::next_permutation(tour.begin() + 1, tour.end()));
    for (const std::size_t most : {shortest.size(), shortest.size() - 1}) {
      long budget = SHORTEST_TOUR_BUDGET;
      std::vector<Units> pi(8, 0);
      ShortestTours found = TourSearch(costs, budget).shortestTours({0, 7, 6, 5, 4, 3, 2, 1}, pi, BOARD_ASCENT, most);
      for (std::vector<int>& t : found.tours) {
        EXPECT_EQ(tourCost(costs, t), least) << "board " << board;
        if (t.back() < t[1]) std::reverse(t.begin() + 1, t.end());
      }
      std::sort(found.tours.begin(), found.tours.end());
      if (most < shortest.size()) {
        EXPECT_FALSE(found.every) << "board " << board;
      }
      if (found.every) {
        EXPECT_EQ(found.tours, shortest) << "board " << board;
        listed += shortest.size() > 1 ? 1 : 0;
      } else {
        EXPECT_EQ(found.tours.size(), 1u) << "board " << board;
      }
    }
  }
  EXPECT_GT(listed, 20);
}

bool keeps(const Constraints& constraints, const std::vector<int>& tour) {
  const auto n = static_cast<int>(tour.size());
  std::vector<bool> taken(static_cast<std::size_t>(n * n));
  for (int k = 0; k < n; ++k) {
    const int a = tour[static_cast<std::size_t>(k)], b = tour[static_cast<std::size_t>((k + 1) % n)];
    taken[static_cast<std::size_t>(a * n + b)] = taken[static_cast<std::size_t>(b * n + a)] = true;
    if (constraints.state(a, b) == Edge::OUT) return false;
  }
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b)
      if (constraints.state(a, b) == Edge::IN && !taken[static_cast<std::size_t>(a * n + b)]) return false;
  return true;
}

// On boards of many ties, under various multipliers, edges fixed in and
// their consequences lose no tour up to the ceiling; some boards get edges
// fixed.
TEST(IndispensableEdges, LoseNoTourUpToTheCeiling) {
  std::mt19937 random(866);
  int fixedSomewhere = 0;
  for (int board = 0; board < 200; ++board) {
    std::vector<SitePoint> chips;
    for (int k = 0; k < 7; ++k)
      chips.push_back({1.0 * std::uniform_int_distribution<int>(0, 6)(random),
                       1.0 * std::uniform_int_distribution<int>(0, 6)(random)});
    const Costs costs = boardCosts({3, 3}, chips);
    std::vector<int> tour{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<std::vector<int>> tours;
    Units least = tourCost(costs, tour);
    do {
      tours.push_back(tour);
      least = std::min(least, tourCost(costs, tour));
    } while (std::next_permutation(tour.begin() + 1, tour.end()));
    std::vector<Units> pi(8);
    for (Units& p : pi) p = std::uniform_int_distribution<Units>(-2000000, 2000000)(random);
    if (board % 3 == 0) std::fill(pi.begin(), pi.end(), 0);
    for (const Units slack : {Units{0}, Units{1000000}, Units{4000000}, Units{12000000}}) {
      Constraints constraints(8);
      ASSERT_TRUE(constraints.fixOut(board % 7 + 1, (board + 3) % 7 + 1));
      OneTree tree;
      OneTreeBuilder builder(costs);
      ASSERT_TRUE(builder.build(constraints, pi, tree));
      // Edges fixed after the tree was built, as elimination fixes them out
      // and that fixes others in, can take an edge into every tour that the
      // tree does not take.
      const int u = board % 8, v = (u + 1 + board / 8 % 7) % 8;
      const bool inTree = std::any_of(tree.edges.begin(), tree.edges.end(), [&](const std::pair<int, int>& e) {
        return (e.first == u && e.second == v) || (e.first == v && e.second == u);
      });
      if (!inTree && !constraints.fixIn(u, v)) continue;
      const Constraints before = constraints;
      const Units ceiling = least + slack;
      const std::optional<int> fixed = fixInIndispensable(costs, tree, pi, ceiling, constraints);
      fixedSomewhere += fixed.value_or(0) > 0 ? 1 : 0;
      for (const std::vector<int>& t : tours)
        if (tourCost(costs, t) <= ceiling && keeps(before, t)) {
          ASSERT_TRUE(fixed.has_value()) << "board " << board << ", slack " << slack;
          EXPECT_TRUE(keeps(constraints, t)) << "board " << board << ", slack " << slack;
        }
    }
  }
  EXPECT_GT(fixedSomewhere, 10);
}

}  // namespace
}  // namespace chipplan::detail
