// The whole boards a split is measured on: 45 to 150 chips, random,
// clustered, rows of ICs at a regular pitch and a panel of copies, with the
// base hole at a corner, in the centre and outside the table, in whole units
// and to six decimals. The generator is spelled out, so every machine gets
// the same boards.
#pragma once

#include <string>
#include <vector>

#include "job/placement_job.h"
#include "tour_boards.h"

namespace chipplan::bench {

struct SplitBoard {
  std::string name;
  SitePoint baseHole;
  std::vector<SitePoint> chips;
};

inline std::vector<SplitBoard> splitBoards() {
  std::vector<SplitBoard> boards;
  const std::vector<std::pair<std::string, SitePoint>> bases = {
      {"corner", {0, 0}}, {"centre", {125, 125}}, {"outside", {-40, 300}}};
  const auto addFor = [&](const std::string& family, int count, bool decimals, auto&& chipsOf) {
    for (const auto& [where, base] : bases) {
      SplitBoard board{family + " " + std::to_string(count) + (decimals ? " 6dp " : " ") + where, base, chipsOf()};
      if (decimals) {
        BoardRandom fine(static_cast<std::uint64_t>(count) * 7 + 3);
        board.baseHole.x += fine.upTo(999999) * 1e-6;
        board.baseHole.y += fine.upTo(999999) * 1e-6;
      }
      boards.push_back(std::move(board));
    }
  };
  for (const int count : {45, 70, 100, 150})
    for (const bool decimals : {false, true}) {
      addFor("random", count, decimals, [&] {
        BoardRandom random(static_cast<std::uint64_t>(count) * 2 + (decimals ? 1 : 0));
        std::vector<SitePoint> chips;
        const double step = decimals ? 1e-6 : 1;
        const int top = static_cast<int>(250 / step);
        for (int k = 0; k < count; ++k) chips.push_back({random.upTo(top) * step, random.upTo(top) * step});
        return chips;
      });
      addFor("clusters", count, decimals, [&] {
        BoardRandom random(static_cast<std::uint64_t>(count) * 5 + (decimals ? 1 : 0));
        std::vector<SitePoint> centres;
        for (int c = 0; c < 6; ++c) centres.push_back({20.0 + random.upTo(210), 20.0 + random.upTo(210)});
        std::vector<SitePoint> chips;
        const double step = decimals ? 1e-6 : 1;
        const int spread = static_cast<int>(20 / step);
        for (int k = 0; k < count; ++k) {
          const SitePoint& c = centres[static_cast<std::size_t>(k % 6)];
          chips.push_back({c.x - 10 + random.upTo(spread) * step, c.y - 10 + random.upTo(spread) * step});
        }
        return chips;
      });
    }
  // Rows of ICs at a regular pitch: 10 a row, 12.7 apart (half an inch at a
  // unit a millimetre), every other row shifted by 1.27, rows 15 apart.
  for (const int count : {50, 100, 150})
    addFor("rows", count, true, [&] {
      std::vector<SitePoint> chips;
      for (int k = 0; k < count; ++k) {
        const int row = k / 10;
        chips.push_back({8 + 12.7 * (k % 10) + 1.27 * (row % 2), 10 + 15.0 * row});
      }
      return chips;
    });
  // A panel: 3 by 2 copies of a board of 20 chips, 80 by 120 apart.
  addFor("panel", 120, false, [&] {
    BoardRandom random(99);
    std::vector<SitePoint> board;
    for (int k = 0; k < 20; ++k) board.push_back({5.0 + random.upTo(60), 5.0 + random.upTo(95)});
    std::vector<SitePoint> chips;
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column)
        for (const SitePoint& p : board) chips.push_back({p.x + 80.0 * column, p.y + 120.0 * row});
    return chips;
  });
  return boards;
}

}  // namespace chipplan::bench
