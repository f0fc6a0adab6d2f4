#include "tour/tour_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

}  // namespace
}  // namespace chipplan::detail
