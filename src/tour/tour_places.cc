/*
 * Collapses nodes at zero distance into one and unfolds a tour of the result. Labels from placesOf
 * drive the grouping in mergePlaces. Tours given to chipsOfPlaceTour index its member lists, not
 * the original nodes.
 */
#include "tour/tour_places.h"

#include <utility>

namespace chipplan::detail {

std::vector<int> placesOf(const Costs& costs) {
  std::vector<int> place(static_cast<std::size_t>(costs.size()));
  for (int a = 0; a < costs.size(); ++a) {
    // Relies on a zero diagonal in costs, so that the scan stops at a at the latest.
    int first = 0;
    while (costs(a, first) != 0) ++first;
    place[static_cast<std::size_t>(a)] = first;
  }
  return place;
}

Places mergePlaces(const Costs& costs, const std::vector<int>& place, const std::vector<int>& nodes,
                   std::size_t apart) {
  std::vector<std::vector<int>> members;
  std::vector<int> index(place.size(), -1);
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    int& at = index[static_cast<std::size_t>(place[static_cast<std::size_t>(nodes[k])])];
    if (k >= apart && at >= 0) {
      members[static_cast<std::size_t>(at)].push_back(nodes[k]);
      continue;
    }
    // The first group opened at a place takes its later nodes: with 0, 5 and 6 at one place and
    // apart 2, the groups are {0, 6} and {5}.
    if (at < 0) at = static_cast<int>(members.size());
    members.push_back({nodes[k]});
  }
  Costs merged(static_cast<int>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i)
    for (std::size_t j = i + 1; j < members.size(); ++j)
      merged.set(static_cast<int>(i), static_cast<int>(j), costs(members[i][0], members[j][0]));
  return {std::move(members), std::move(merged)};
}

std::vector<int> chipsOfPlaceTour(const Places& places, const std::vector<int>& tour) {
  std::vector<int> chips;
  for (std::size_t k = 1; k < tour.size(); ++k) {
    const std::vector<int>& at = places.members[static_cast<std::size_t>(tour[k])];
    chips.insert(chips.end(), at.begin(), at.end());
  }
  // Skips the starting node itself, so members[0] must not be empty.
  chips.insert(chips.end(), places.members[0].begin() + 1, places.members[0].end());
  return chips;
}

}  // namespace chipplan::detail
