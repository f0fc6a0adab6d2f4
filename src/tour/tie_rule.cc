#include "tour/tie_rule.h"

#include <algorithm>
#include <utility>

#include "tour/first_tour.h"
#include "tour/tour_search.h"

namespace chipplan::detail {

FirstShortest::FirstShortest(const Costs& costs, const std::vector<int>& place, long& budget, std::vector<int> tour,
                             const Places& places, const std::vector<Units>& pi)
    : costs_(costs),
      place_(place),
      budget_(budget),
      tour_(std::move(tour)),
      length_(tourCost(costs_, tour_)),
      placeIndex_(place.size()),
      usable_(places.costs.size()),
      pi_(pi) {
  if (tour_.back() < tour_[1]) std::reverse(tour_.begin() + 1, tour_.end());
  for (std::size_t i = 0; i < places.members.size(); ++i)
    for (const int node : places.members[i]) placeIndex_[static_cast<std::size_t>(node)] = static_cast<int>(i);
  // A tour of length_ is known, so a sound bound leaves one; should it
  // leave none, nothing is fixed out.
  if (places.costs.size() > 2 && !TourSearch(places.costs, budget_).narrow(usable_, pi_, length_ + 1))
    usable_ = Constraints(places.costs.size());
}

Proof FirstShortest::run() {
  const int size = costs_.size();
  std::vector<bool> placed(static_cast<std::size_t>(size), false);
  Units travelled = 0;
  for (int k = 1; k < size; ++k) {
    for (int candidate = 1; candidate < tour_[static_cast<std::size_t>(k)]; ++candidate) {
      if (placed[static_cast<std::size_t>(candidate)]) continue;
      if (std::optional<std::vector<int>> tour = shortestStartingWith(k, candidate, travelled, placed)) {
        tour_ = std::move(*tour);
        break;
      }
      if (budget_ <= 0) return Proof::BUDGET_SPENT;
    }
    const int chip = tour_[static_cast<std::size_t>(k)];
    placed[static_cast<std::size_t>(chip)] = true;
    travelled += costs_(tour_[static_cast<std::size_t>(k - 1)], chip);
  }
  return Proof::COMPLETE;
}

// Takes a position k, a chip not yet placed, the travel of tour_[0..k-1] and
// the chips placed there; gives a tour of length_ that starts with
// tour_[0..k-1] and then the chip, or nothing when none does (or the budget
// ran out). Two cheap rearrangements of tour_ are tried first, then a bound
// on the rest of the tour, then 2-opt and Or-opt behind the fixed start and
// kicks after them, and only then a search for the rest: on grids a search
// that has to find a tour costs tens of thousands of units.
std::optional<std::vector<int>> FirstShortest::shortestStartingWith(int k, int chip, Units travelled,
                                                                    const std::vector<bool>& placed) {
  const auto position = static_cast<int>(std::find(tour_.begin(), tour_.end(), chip) - tour_.begin());
  std::vector<int> moved = tour_;
  moveSegment(moved, position, 1, k - 1, Turn::KEPT);
  std::vector<int> turned = tour_;
  std::reverse(turned.begin() + k, turned.begin() + position + 1);
  for (std::vector<int>* rearranged : {&moved, &turned})
    if (tourCost(costs_, *rearranged) == length_) return std::move(*rearranged);
  const int previous = tour_[static_cast<std::size_t>(k - 1)];
  if (usable_.state(placeIndex(previous), placeIndex(chip)) == Edge::OUT) return std::nullopt;

  // The rest of the tour: from the chip through the chips not placed back to
  // the base hole, as a tour of their places from the base hole's place and
  // the chip's place, with the edge between the two fixed in at no cost.
  std::vector<int> nodes{0, chip};
  for (int x = 1; x < costs_.size(); ++x)
    if (!placed[static_cast<std::size_t>(x)] && x != chip) nodes.push_back(x);
  Places rest = mergePlaces(costs_, place_, nodes, 2);
  rest.costs.set(0, 1, 0);
  const int size = rest.costs.size();
  const Units limit = length_ - travelled - costs_(previous, chip) + 1;
  std::vector<int> completion{0, 1};
  if (size == 2) {
    if (costs_(chip, 0) >= limit) return std::nullopt;
  } else {
    Constraints root(size);
    if (!root.fixIn(0, 1)) return std::nullopt;
    std::vector<Units> pi(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
      const int placeI = placeIndex(rest.members[static_cast<std::size_t>(i)][0]);
      pi[static_cast<std::size_t>(i)] = pi_[static_cast<std::size_t>(placeI)];
      for (int j = std::max(i + 1, 2); j < size; ++j)
        if (usable_.state(placeI, placeIndex(rest.members[static_cast<std::size_t>(j)][0])) == Edge::OUT &&
            !root.fixOut(i, j))
          return std::nullopt;
    }
    TourSearch search(rest.costs, budget_);
    if (search.ruledOut(root, pi, limit)) return std::nullopt;
    shorten(costs_, moved, k);
    if (tourCost(costs_, moved) == length_) return moved;
    kickAndShorten(costs_, moved, k);
    if (tourCost(costs_, moved) == length_) return moved;
    const std::optional<std::vector<int>> found = search.run(root, pi, limit, Goal::ANY_TOUR, REST_ASCENT);
    if (!found) return std::nullopt;
    completion = *found;
    if (completion[1] != 1) std::reverse(completion.begin() + 1, completion.end());
    for (int i = 0; i < size; ++i)
      pi_[static_cast<std::size_t>(placeIndex(rest.members[static_cast<std::size_t>(i)][0]))] =
          pi[static_cast<std::size_t>(i)];
  }
  std::vector<int> tour(tour_.begin(), tour_.begin() + k);
  const std::vector<int> chips = chipsOfPlaceTour(rest, completion);
  tour.insert(tour.end(), chips.begin(), chips.end());
  return tour;
}

}  // namespace chipplan::detail
