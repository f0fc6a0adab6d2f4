#include "sheet/label_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace chipplan {
namespace {

constexpr PageBox PAGE{0, 0, 100, 100};

LabelRequest label(PagePoint anchor, std::vector<PagePoint> ownPlaces = {}, double width = 4, double height = 2) {
  return {anchor, width, height, std::move(ownPlaces), std::nullopt};
}

PageBox boxOf(const LabelRequest& request, const LabelPlace& place) {
  return PageBox::around(place.centre, request.width, request.height);
}

// What every placing must keep: each placed label inside the area, clear of
// every other label, of every symbol but the one it names from one of its
// own places, and of every leader.
void expectClear(std::span<const LabelRequest> labels, std::span<const LabelPlace> places,
                 std::span<const PageBox> symbols, const PageBox& area) {
  ASSERT_EQ(places.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!places[i].placed) continue;
    const PageBox box = boxOf(labels[i], places[i]);
    EXPECT_TRUE(area.holds(box)) << "label " << i;
    for (std::size_t s = 0; s < symbols.size(); ++s)
      if (places[i].leader || labels[i].ownSymbol != s) {
        EXPECT_FALSE(box.overlaps(symbols[s])) << i << " on " << s;
      }
    for (std::size_t j = 0; j < labels.size(); ++j) {
      if (j == i || !places[j].placed) continue;
      EXPECT_FALSE(box.overlaps(boxOf(labels[j], places[j]))) << i << " on " << j;
      if (!places[j].leader) continue;
      // The leader of j, sampled: none of its points lies inside label i.
      for (int k = 0; k <= 20; ++k) {
        const PagePoint& from = places[j].leaderFrom;
        const PagePoint& to = places[j].leaderTo;
        const PagePoint p{from.x + (to.x - from.x) * k / 20, from.y + (to.y - from.y) * k / 20};
        EXPECT_FALSE(p.x > box.left && p.x < box.right && p.y > box.bottom && p.y < box.top)
            << "leader of " << j << " through " << i;
      }
    }
  }
}

TEST(PlaceLabels, ALabelTakesItsFirstFreeOwnPlaceAndNeedsNoLeader) {
  const std::vector<PageBox> symbols{PageBox::around({50, 50}, 4, 4)};
  std::vector<LabelRequest> labels{label({50, 50}, {{55, 50}, {45, 50}}), label({50, 50}, {{55, 50}, {45, 50}})};
  const std::vector<LabelPlace> places = placeLabels(labels, symbols, PAGE);
  ASSERT_TRUE(places[0].placed && places[1].placed);
  EXPECT_DOUBLE_EQ(places[0].centre.x, 55);
  EXPECT_DOUBLE_EQ(places[1].centre.x, 45);
  EXPECT_FALSE(places[0].leader || places[1].leader);
}

TEST(PlaceLabels, ANumberMayStandInItsOwnSymbolButNoOtherLabelMay) {
  const std::vector<PageBox> symbols{PageBox::around({50, 50}, 6, 6)};
  std::vector<LabelRequest> labels{label({50, 50}, {{50, 50}}), label({50, 50}, {{50, 50}})};
  labels[0].ownSymbol = 0;
  labels[1].ownSymbol = 0;
  const std::vector<LabelPlace> places = placeLabels(labels, symbols, PAGE);
  ASSERT_TRUE(places[0].placed && places[1].placed);
  EXPECT_DOUBLE_EQ(places[0].centre.x, 50);
  EXPECT_FALSE(places[0].leader);
  EXPECT_TRUE(places[1].leader);
  // Its leader starts at the symbol's edge, clear of the number in it.
  EXPECT_FALSE(symbols[0].contains(places[1].leaderFrom));
  EXPECT_TRUE(std::abs(places[1].leaderTo.x - 50) == 3 || std::abs(places[1].leaderTo.y - 50) == 3);
  expectClear(labels, places, symbols, PAGE);
}

// Many labels around one point, each with the same own place: all of them
// find room on the rings, with leaders that cross no label.
TEST(PlaceLabels, LabelsCrowdedAtOnePointSpreadOutOnRings) {
  const std::vector<PageBox> symbols{PageBox::around({50, 50}, 3, 4)};
  std::vector<LabelRequest> labels;
  for (int i = 0; i < 10; ++i) labels.push_back(label({50, 50}, {{54, 50}}));
  const std::vector<LabelPlace> places = placeLabels(labels, symbols, PAGE);
  for (const LabelPlace& place : places) EXPECT_TRUE(place.placed);
  expectClear(labels, places, symbols, PAGE);
}

// A grid of symbols nearly touching, each with its number in it and a
// label of its own size beside it: every label finds a place, clear.
TEST(PlaceLabels, ADenseBoardKeepsEveryLabelClear) {
  std::vector<PageBox> symbols;
  std::vector<LabelRequest> labels;
  std::uint32_t seed = 12345;
  const auto next = [&seed](int below) {
    seed = seed * 1664525 + 1013904223;
    return static_cast<int>(seed >> 16) % below;
  };
  for (int i = 0; i < 30; ++i) {
    const int row = i / 6;
    const PagePoint at{30 + 3.6 * (i % 6) + 0.1 * next(4), 30 + 4.6 * row + 0.1 * next(4)};
    symbols.push_back(PageBox::around(at, 3, 4));
    labels.push_back(label(at, {at}, 3, 2.3));
    labels.back().ownSymbol = symbols.size() - 1;
    labels.push_back(label(at, {{at.x + 4, at.y}, {at.x - 4, at.y}}, 4 + next(4), 2.3));
    labels.back().ownSymbol = symbols.size() - 1;
  }
  const std::vector<LabelPlace> places = placeLabels(labels, symbols, PAGE);
  int placed = 0;
  for (const LabelPlace& place : places) placed += place.placed;
  EXPECT_EQ(placed, 60);
  expectClear(labels, places, symbols, PAGE);
}

TEST(PlaceLabels, WhereNoRoomIsLeftTheLabelIsLeftOut) {
  const PageBox tiny{0, 0, 5, 3};
  std::vector<LabelRequest> labels{label({2.5, 1.5}, {{2.5, 1.5}}), label({2.5, 1.5}, {{2.5, 1.5}}),
                                   label({2.5, 1.5}, {{2.5, 1.5}}, 8)};
  const std::vector<LabelPlace> places = placeLabels(labels, {}, tiny);
  EXPECT_TRUE(places[0].placed);
  EXPECT_FALSE(places[1].placed);
  EXPECT_FALSE(places[2].placed);
}

// Taken in order, the first label takes the one place the second can have;
// the repeated pass lets the second go first and the first move aside.
TEST(PlaceLabels, ALabelLeftOutGoesFirstInTheNextPass) {
  const PageBox twoPlaces{0, 0, 8.5, 2};
  std::vector<LabelRequest> labels{label({2, 1}, {{2, 1}, {6.5, 1}}), label({2, 1}, {{2, 1}})};
  const std::vector<LabelPlace> places = placeLabels(labels, {}, twoPlaces);
  ASSERT_TRUE(places[0].placed && places[1].placed);
  EXPECT_DOUBLE_EQ(places[1].centre.x, 2);
  EXPECT_DOUBLE_EQ(places[0].centre.x, 6.5);
  EXPECT_FALSE(places[0].leader);
}

}  // namespace
}  // namespace chipplan
