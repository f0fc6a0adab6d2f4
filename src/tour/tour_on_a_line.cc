#include "tour/tour_on_a_line.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace chipplan::detail {

namespace {

// The positions of the chips along their line, from one end, or nothing
// when they lie on none. In a line metric the chip farthest from any chip
// is an end.
std::optional<std::vector<Units>> linePositions(const Costs& costs) {
  const int size = costs.size();
  int end = 1;
  for (int j = 1; j < size; ++j)
    if (costs(1, j) > costs(1, end)) end = j;
  std::vector<Units> at(static_cast<std::size_t>(size), 0);
  for (int i = 1; i < size; ++i) at[static_cast<std::size_t>(i)] = costs(end, i);
  for (int i = 1; i < size; ++i)
    for (int j = i + 1; j < size; ++j)
      if (costs(i, j) != std::abs(at[static_cast<std::size_t>(i)] - at[static_cast<std::size_t>(j)])) return {};
  return at;
}

}  // namespace

std::optional<LineTour> shortestTourOnALine(const Costs& costs) {
  const int size = costs.size();
  if (size < 2) return LineTour{{0}, 0};
  const std::optional<std::vector<Units>> positions = linePositions(costs);
  if (!positions) return {};
  const std::vector<Units>& at = *positions;
  long work = 0;
  std::vector<bool> left(static_cast<std::size_t>(size), true);
  left[0] = false;
  // The least way from chip `from` through the chips left and home.
  const auto wayOn = [&](int from) {
    ++work;
    Units low = std::numeric_limits<Units>::max(), high = std::numeric_limits<Units>::min();
    for (int i = 1; i < size; ++i)
      if (left[static_cast<std::size_t>(i)]) {
        low = std::min(low, at[static_cast<std::size_t>(i)]);
        high = std::max(high, at[static_cast<std::size_t>(i)]);
      }
    if (low > high) return costs(from, 0);
    const Units p = at[static_cast<std::size_t>(from)], span = high - low;
    Units least = std::numeric_limits<Units>::max();
    for (int z = 1; z < size; ++z) {
      if (!left[static_cast<std::size_t>(z)]) continue;
      const Units end = at[static_cast<std::size_t>(z)];
      const Units cover = std::min(std::abs(p - low) + span + (high - end), std::abs(p - high) + span + (end - low));
      least = std::min(least, cover + costs(z, 0));
    }
    return least;
  };
  // The way on after taking chip c next from `from`, `travelled` so far.
  const auto through = [&](int from, int c, Units travelled) {
    left[static_cast<std::size_t>(c)] = false;
    const Units way = travelled + costs(from, c) + wayOn(c);
    left[static_cast<std::size_t>(c)] = true;
    return way;
  };
  Units length = std::numeric_limits<Units>::max();
  for (int c = 1; c < size; ++c) length = std::min(length, through(0, c, 0));
  std::vector<int> tour{0};
  Units travelled = 0;
  while (static_cast<int>(tour.size()) < size) {
    const int from = tour.back();
    int next = 1;
    while (!left[static_cast<std::size_t>(next)] || through(from, next, travelled) != length) ++next;
    left[static_cast<std::size_t>(next)] = false;
    travelled += costs(from, next);
    tour.push_back(next);
  }
  return LineTour{std::move(tour), work};
}

}  // namespace chipplan::detail
