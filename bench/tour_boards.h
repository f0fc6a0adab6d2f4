// The boards the shortest tour is measured on: 1,000 seeded random boards
// of 30 chips (500 in whole units, 500 in hundredths; chips and base hole
// anywhere in 0..250), the hard families, whose many equal legs weaken the
// search's bounds, and the degenerate families of boards an operator lays
// out (lines, rows, repeated points, fine grids, clusters), each in whole
// units and to six decimals. The generator is spelled out, so every machine
// gets the same boards.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "job/placement_job.h"

namespace chipplan::bench {

// Builds the boards in three separate ways, all drawing from BoardRandom, whose state moves on
// with each draw. randomBoards seeds a new generator for each board, so no board depends on
// another. hardBoards and degenerateFamilies each run one generator through all their boards, so a
// draw added, dropped or moved there changes the boards after it. A board carries its chips in the
// order the solver receives them, with the base hole kept apart from the list.
struct TourBoard {
  std::string name;
  SitePoint baseHole;
  std::vector<SitePoint> chips;
};

inline constexpr int BOARD_CHIPS = 30;
inline constexpr int RANDOM_BOARDS = 1000;

// splitmix64, drawing whole numbers in 0..top.
class BoardRandom {
 public:
  explicit BoardRandom(std::uint64_t seed) : state_(seed) {}
  // The state moves on by a fixed step and a mixed copy of it is reduced modulo top + 1, so
  // upTo(0) returns 0 yet still uses up a draw. The top must not be negative, as -1 would divide
  // by zero, and must stay below the largest int.
  int upTo(int top) {
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return static_cast<int>((z ^ (z >> 31)) % static_cast<std::uint64_t>(top + 1));
  }
  // Fisher-Yates from the back: place k - 1 swaps with a place in 0..k - 1, possibly itself.
  // Thirty chips take 29 draws, even when they are all equal; an empty or one-item list takes
  // none.
  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t k = items.size(); k > 1; --k)
      std::swap(items[k - 1], items[static_cast<std::size_t>(upTo(static_cast<int>(k - 1)))]);
  }

 private:
  std::uint64_t state_;
};

// Board k lies in whole units when k is even, in hundredths when odd.
inline std::vector<TourBoard> randomBoards() {
  std::vector<TourBoard> boards;
  for (int k = 0; k < RANDOM_BOARDS; ++k) {
    // The seed is k + 1, so raising RANDOM_BOARDS leaves the earlier boards as they were.
    BoardRandom random(static_cast<std::uint64_t>(k) + 1);
    const double step = k % 2 ? 0.01 : 1;
    // 250 steps in whole units, 25,000 in hundredths.
    const int top = static_cast<int>(250 / step);
    // Braces evaluate from left to right, so x is drawn before y on every compiler; as function
    // arguments the order would be open.
    const auto point = [&] { return SitePoint{random.upTo(top) * step, random.upTo(top) * step}; };
    TourBoard board{(k % 2 ? "hundredths " : "whole units ") + std::to_string(k), point(), {}};
    for (int chip = 0; chip < BOARD_CHIPS; ++chip) board.chips.push_back(point());
    boards.push_back(std::move(board));
  }
  return boards;
}

inline std::vector<TourBoard> hardBoards() {
  std::vector<TourBoard> boards;
  // Shared by the shuffles and the drawn coordinates below, so the order of the add calls is part
  // of what defines the boards.
  BoardRandom random(866);
  // The chips arrive by value: the shuffle reorders a copy, and a list passed to several calls
  // starts each time from its laid-out order.
  const auto add = [&](std::string name, SitePoint baseHole, std::vector<SitePoint> chips) {
    random.shuffle(chips);
    boards.push_back({std::move(name), baseHole, std::move(chips)});
  };
  for (const double spacing : {1.0, 10.0, 25.0, 50.0}) {
    std::vector<SitePoint> grid;
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 5; ++column) grid.push_back({spacing * column, spacing * row});
    const std::string name = "grid 5x6 spaced " + std::to_string(static_cast<int>(spacing));
    add(name + ", base hole at a corner", {0, 0}, grid);
    // The middle of a grid cell, between columns 1 and 2 and rows 2 and 3, so four chips are
    // equally near: at spacing 10 it is (15, 25).
    add(name + ", base hole inside", {1.5 * spacing, 2.5 * spacing}, grid);
    // The widest grid reaches (200, 250), which still leaves the base hole 50 away from its
    // nearest chip.
    add(name + ", base hole far off", {250, 250}, grid);
  }
  std::vector<SitePoint> even, scattered, diagonal;
  for (int k = 0; k < BOARD_CHIPS; ++k) {
    even.push_back({8.0 * k, 50});
    scattered.push_back({1.0 * random.upTo(250), 120});
    const double t = random.upTo(2500) / 10.0;
    diagonal.push_back({t, t});
  }
  add("line evenly spaced, base hole at its end", {0, 50}, even);
  add("line evenly spaced, base hole aside", {100, 100}, even);
  add("line scattered, base hole on it", {125, 120}, scattered);
  add("line scattered, base hole aside", {40, 200}, scattered);
  add("diagonal in tenths", {200, 100}, diagonal);
  for (const double spread : {2.0, 5.0}) {
    std::vector<SitePoint> clusters;
    for (int k = 0; k < BOARD_CHIPS; ++k) {
      // Even chips fall in a square at the origin, odd ones in a square whose far corner is (240,
      // 240). With a spread of 2 these cover 0..2 and 238..240 on both axes, in tenths.
      const double corner = k % 2 ? 240 - spread : 0;
      clusters.push_back({corner + random.upTo(static_cast<int>(spread * 10)) / 10.0,
                          corner + random.upTo(static_cast<int>(spread * 10)) / 10.0});
    }
    const std::string name = "two clusters " + std::to_string(static_cast<int>(spread)) + " wide";
    add(name + ", base hole at one", {0, 0}, clusters);
    add(name + ", base hole between", {125, 60}, clusters);
  }
  std::vector<SitePoint> onePoint(BOARD_CHIPS, SitePoint{180, 40});
  add("all at one point", {20, 20}, onePoint);
  // Moves the first five chips to drawn places and leaves 25 at (180, 40). The list is still in
  // its own order here, since add shuffled only a copy.
  for (int k = 0; k < 5; ++k) onePoint[static_cast<std::size_t>(k)] = {1.0 * random.upTo(250), 1.0 * random.upTo(250)};
  add("25 at one point, 5 apart", {20, 20}, onePoint);
  std::vector<SitePoint> twoPoints;
  for (int k = 0; k < BOARD_CHIPS; ++k) twoPoints.push_back(k % 2 ? SitePoint{30, 220} : SitePoint{210, 90});
  add("15 and 15 at two points", {20, 20}, twoPoints);
  // Every leg has length zero, and so has the whole tour.
  add("all at the base hole", {77, 33}, std::vector<SitePoint>(BOARD_CHIPS, SitePoint{77, 33}));
  return boards;
}

// A degenerate family: boards of one shape, ten in each of three kinds —
// whole coordinates and base hole, whole coordinates and a base hole to six
// decimals, and both to six decimals.
struct TourFamily {
  std::string name;
  std::vector<TourBoard> boards;
};

inline constexpr int FAMILY_BOARDS = 10;
// Indexed by the kind in degenerateFamilies, so the order must match the units chosen there.
inline constexpr const char* FAMILY_KINDS[] = {"whole", "six-decimal base hole", "six decimals"};

// A whole number of units in 0..top.
inline double drawIn(BoardRandom& random, double unit, double top) {
  return random.upTo(static_cast<int>(std::lround(top / unit))) * unit;
}

inline std::vector<TourFamily> degenerateFamilies() {
  // A shape lays out BOARD_CHIPS chips from a random source and a unit of
  // length: 1 for whole coordinates, a millionth for six decimals.
  using Shape = std::vector<SitePoint> (*)(BoardRandom&, double);
  // The shape is a plain function pointer, which a lambda converts to only while it captures
  // nothing.
  struct Named {
    const char* name;
    Shape shape;
  };
  const Named shapes[] = {
      {"diagonal",
       [](BoardRandom& random, double unit) {
         std::vector<SitePoint> chips;
         // A pitch of 1 to 8. The start is drawn from what 29 gaps leave free: at pitch 8 they
         // take 232, so it lies in 0..18 and the last chip stays within 250.
         const double pitch = 1 + random.upTo(7);
         const double start = drawIn(random, unit, 250 - 29 * pitch);
         for (int k = 0; k < BOARD_CHIPS; ++k) chips.push_back({start + pitch * k, start + pitch * k});
         return chips;
       }},
      {"anti-diagonal",
       [](BoardRandom& random, double unit) {
         std::vector<SitePoint> chips;
         for (int k = 0; k < BOARD_CHIPS; ++k) {
           const double t = drawIn(random, unit, 250);
           chips.push_back({t, 250 - t});
         }
         return chips;
       }},
      {"line in order",
       [](BoardRandom& random, double unit) {
         std::vector<SitePoint> chips;
         const double y = drawIn(random, unit, 250);
         for (int k = 0; k < BOARD_CHIPS; ++k) chips.push_back({drawIn(random, unit, 250), y});
         // Chips reach the solver from left to right; this shape is not shuffled.
         std::sort(chips.begin(), chips.end(), [](const SitePoint& a, const SitePoint& b) { return a.x < b.x; });
         return chips;
       }},
      {"line shuffled",
       [](BoardRandom& random, double unit) {
         std::vector<SitePoint> chips;
         const double y = drawIn(random, unit, 250);
         // Whole coordinates stay exactly 8 apart and draw nothing here. Otherwise each chip
         // shifts by up to 1, so neighbours keep at least 7 between them.
         for (int k = 0; k < BOARD_CHIPS; ++k) chips.push_back({8.0 * k + (unit < 1 ? drawIn(random, unit, 1) : 0), y});
         random.shuffle(chips);
         return chips;
       }},
      {"two rows",
       [](BoardRandom& random, double unit) {
         std::vector<SitePoint> chips;
         const double low = drawIn(random, unit, 100), high = low + 10 + drawIn(random, unit, 100);
         for (int k = 0; k < BOARD_CHIPS; ++k) {
           const int column = k / 2;
           // Chips 2c and 2c + 1 share column c, the odd one in the high row and one unit to the
           // right, so the legs across are not quite upright. The last pair stands at x = 224 and
           // 224 + unit.
           chips.push_back({16.0 * column + (k % 2) * unit, k % 2 ? high : low});
         }
         random.shuffle(chips);
         return chips;
       }},
      {"points three times",
       [](BoardRandom& random, double unit) {
         std::vector<SitePoint> chips;
         // Ten points of three chips each; BOARD_CHIPS must divide by 3 for the board to be full.
         for (int k = 0; k < BOARD_CHIPS / 3; ++k) {
           const SitePoint p{drawIn(random, unit, 250), drawIn(random, unit, 250)};
           chips.insert(chips.end(), {p, p, p});
         }
         random.shuffle(chips);
         return chips;
       }},
      {"all at one point",
       [](BoardRandom& random, double unit) {
         return std::vector<SitePoint>(BOARD_CHIPS, SitePoint{drawIn(random, unit, 250), drawIn(random, unit, 250)});
       }},
      {"small-pitch grid",
       [](BoardRandom& random, double unit) {
         std::vector<SitePoint> chips;
         // In six decimals the pitch is 1 to 10 millionths, so the whole grid, 6 columns by 5
         // rows, is at most 0.00005 wide.
         const double pitch = unit < 1 ? 0.000001 * (1 + random.upTo(9)) : 1;
         const SitePoint corner{drawIn(random, unit, 200), drawIn(random, unit, 200)};
         for (int k = 0; k < BOARD_CHIPS; ++k) {
           const int row = k / 6;
           chips.push_back({corner.x + pitch * (k % 6), corner.y + pitch * row});
         }
         random.shuffle(chips);
         return chips;
       }},
      {"tight clusters",
       [](BoardRandom& random, double unit) {
         std::vector<SitePoint> chips;
         SitePoint centres[3];
         for (SitePoint& c : centres) c = {drawIn(random, unit, 240), drawIn(random, unit, 240)};
         for (int k = 0; k < BOARD_CHIPS; ++k) {
           // Chips go to the three centres in turn, ten each. The offsets are never negative, so a
           // centre is really the low corner of its cluster.
           const SitePoint& c = centres[k % 3];
           chips.push_back({c.x + drawIn(random, unit, 3), c.y + drawIn(random, unit, 3)});
         }
         return chips;
       }},
  };
  std::vector<TourFamily> families;
  // One generator for all shapes: a new shape keeps the existing boards only if it goes at the end
  // of the list.
  BoardRandom random(2401);
  for (const Named& shape : shapes) {
    TourFamily family{shape.name, {}};
    for (int kind = 0; kind < 3; ++kind)
      for (int k = 0; k < FAMILY_BOARDS; ++k) {
        const double unit = kind == 2 ? 0.000001 : 1;
        const double baseUnit = kind == 0 ? 1 : 0.000001;
        // The initialisers run in order, so the base hole is drawn before the chips.
        TourBoard board{std::string(shape.name) + ", " + FAMILY_KINDS[kind] + " " + std::to_string(k),
                        {drawIn(random, baseUnit, 250), drawIn(random, baseUnit, 250)},
                        shape.shape(random, unit)};
        family.boards.push_back(std::move(board));
      }
    families.push_back(std::move(family));
  }
  return families;
}

}  // namespace chipplan::bench
