/*
 * Builds a closed tour greedily, then shortens it by local moves and by kicks. A tour is a vector
 * whose last node joins back to its first, and the improving functions edit it in place. The local
 * search restarts its scan after each move. Kicks work on a copy that replaces the caller's tour
 * only when strictly shorter, so the result is never longer than the input.
 */
#include "tour/first_tour.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace chipplan::detail {

namespace {

// Kicks that improve the first tour before the search.
constexpr int KICKS = 20;

// Applies the first 2-opt or Or-opt move that shortens the tour and leaves
// tour[0..fixed] in place; false when there is none.
bool shortenOnce(const Costs& costs, std::vector<int>& tour, int fixed) {
  const int size = static_cast<int>(tour.size());
  // Positions run at most one round past the end; a division would cost more than the rest.
  const auto at = [&](int p) { return tour[static_cast<std::size_t>(p < size ? p : p - size)]; };
  for (int i = fixed + 1; i < size - 1; ++i) {
    const int before = at(i - 1), first = at(i);
    const Units* const costsOfBefore = costs.row(before);
    const Units* const costsOfFirst = costs.row(first);
    const Units kept = costsOfBefore[first];
    for (int j = i + 1; j < size; ++j) {
      const int last = at(j), after = at(j + 1);
      // Reversing i..j trades the legs before-first and last-after for before-last and
      // first-after; the legs inside keep their cost because costs are symmetric.
      if (costsOfBefore[last] + costsOfFirst[after] < kept + costs(last, after)) {
        std::reverse(tour.begin() + i, tour.begin() + j + 1);
        return true;
      }
    }
  }
  for (int length = 1; length <= 3; ++length)
    for (int i = fixed + 1; i + length <= size; ++i) {
      const int first = at(i), last = at(i + length - 1);
      const Units* const costsOfFirst = costs.row(first);
      const Units* const costsOfLast = costs.row(last);
      // What taking the segment out saves: its two outer legs less the leg that closes the gap.
      const Units gain = costs(at(i - 1), first) + costs(last, at(i + length)) - costs(at(i - 1), at(i + length));
      for (int p = fixed; p < size; ++p) {
        // These legs touch the segment and vanish with it; for i = 4 and length = 2 they start at
        // 3, 4 and 5.
        if (p >= i - 1 && p < i + length) continue;
        const int a = at(p), b = at(p + 1);
        const Units between = costs(a, b);
        const Units forward = costsOfFirst[a] + costsOfLast[b] - between;
        const Units backward = costsOfLast[a] + costsOfFirst[b] - between;
        if (std::min(forward, backward) < gain) {
          moveSegment(tour, i, length, p, backward < forward ? Turn::REVERSED : Turn::KEPT);
          return true;
        }
      }
    }
  return false;
}

}  // namespace

std::vector<int> nearestNeighbourTour(const Costs& costs) {
  std::vector<int> tour{0};
  std::vector<bool> used(static_cast<std::size_t>(costs.size()));
  for (int step = 1; step < costs.size(); ++step) {
    int next = -1;
    for (int j = 1; j < costs.size(); ++j)
      if (!used[static_cast<std::size_t>(j)] && (next < 0 || costs(tour.back(), j) < costs(tour.back(), next)))
        next = j;
    used[static_cast<std::size_t>(next)] = true;
    tour.push_back(next);
  }
  return tour;
}

void moveSegment(std::vector<int>& tour, int first, int length, int after, Turn turn) {
  const auto begin = tour.begin() + first;
  std::vector<int> segment(begin, begin + length);
  if (turn == Turn::REVERSED) std::reverse(segment.begin(), segment.end());
  tour.erase(begin, begin + length);
  // The erase moved later nodes down: with first = 2, length = 2 and after = 5, that node now sits
  // at 3 and the segment goes in at 4.
  const int at = after >= first + length ? after - length : after;
  tour.insert(tour.begin() + at + 1, segment.begin(), segment.end());
}

void shorten(const Costs& costs, std::vector<int>& tour, int fixed) {
  // Ends because each move strictly lowers a whole-number length.
  while (shortenOnce(costs, tour, fixed)) {
  }
}

void kickAndShorten(const Costs& costs, std::vector<int>& tour, int fixed) {
  const auto loose = static_cast<std::uint32_t>(static_cast<int>(tour.size()) - 1 - fixed);
  if (loose < 3) return;  // a double bridge cuts at three places
  std::uint32_t seed = 866;
  const auto draw = [&seed, loose, fixed] {
    // The low bits of such a generator repeat quickly, hence the shift below.
    seed = seed * 1103515245u + 12345u;
    return fixed + 1 + static_cast<int>((seed >> 8) % loose);
  };
  Units length = tourCost(costs, tour);
  for (int kick = 0; kick < KICKS; ++kick) {
    std::array<int, 3> cut = {draw(), draw(), draw()};
    std::sort(cut.begin(), cut.end());
    // Equal cuts leave a middle piece empty, so the swap would change nothing.
    if (cut[0] == cut[1] || cut[1] == cut[2]) continue;
    // Swaps the two middle pieces unturned: cuts 2, 4, 7 make 0 1 2 3 4 5 6 7 into 0 1 4 5 6 2 3
    // 7. cut[0] is at least fixed + 1, so the fixed start stays.
    std::vector<int> kicked(tour.begin(), tour.begin() + cut[0]);
    kicked.insert(kicked.end(), tour.begin() + cut[1], tour.begin() + cut[2]);
    kicked.insert(kicked.end(), tour.begin() + cut[0], tour.begin() + cut[1]);
    kicked.insert(kicked.end(), tour.begin() + cut[2], tour.end());
    shorten(costs, kicked, fixed);
    if (const Units kickedLength = tourCost(costs, kicked); kickedLength < length) {
      length = kickedLength;
      tour = std::move(kicked);
    }
  }
}

}  // namespace chipplan::detail
