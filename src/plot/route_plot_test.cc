/*
 * Checks the route plot by comparing the drawing calls it makes, logged as text in call order,
 * with lines worked out by hand. Each test builds a job, hands it to a Plot, draws once and gets a
 * stop code back, 0 meaning that the drawing ran to its end. The log opens with the same five
 * lines whatever the job holds, and afterAxes cuts them off for the tests that compare what
 * follows.
 */
#include "plot/route_plot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fake_console.h"
#include "support/job_builder.h"
#include "support/recording_screen.h"

namespace chipplan {
namespace {

using support::ChipAt;
using support::RecordingScreen;
using ::testing::Contains;
using ::testing::ElementsAre;

struct Plot {
  explicit Plot(PlacementJob j) : job(std::move(j)) {}
  int draw() {
    // A stop inside the drawing comes back as its code, so a test can still look at what was
    // logged before it.
    return support::stopCodeOf([&] { drawRoutePlot(job, screen); });
  }
  // The log without the fixed opening: the axes and labels.
  std::vector<std::string> afterAxes() const {
    return {screen.log.begin() + static_cast<std::ptrdiff_t>(AXES.size()), screen.log.end()};
  }
  PlacementJob job;
  RecordingScreen screen;

  // The origin is at (20, 459) and screen y grows downwards, so the axes reach 250 pixels right to
  // 270 and 250 up to 209, at one pixel a unit.
  static inline const std::vector<std::string> AXES = {"line 20 459 270 459", "line 20 459 20 209", "text 15 464 0",
                                                       "text 260 464 250", "text 0 209 250"};
};

TEST(DrawRoutePlot, DrawsTheAxesAndLabelsFirst) {
  Plot plot(support::jobWithChips({}));
  ASSERT_EQ(plot.draw(), 0);
  // The slice below takes five entries, so a shorter log has to end the test first.
  ASSERT_GE(plot.screen.log.size(), Plot::AXES.size());
  EXPECT_EQ(std::vector<std::string>(plot.screen.log.begin(), plot.screen.log.begin() + 5), Plot::AXES);
}

TEST(DrawRoutePlot, ChipOutlinesAndKeyMarksTruncateInTheirOwnOrder) {
  struct Case {
    ChipAt chip;
    SitePoint base;
    const char* outline;
    const char* mark;
  };
  const Case cases[] = {
      {{100, 100, 0, 0}, {0, 0}, "rect 117 364 123 354", "pixel 119 356 15"},  // key up: left, above
      {{100, 100, 0, 1}, {0, 0}, "rect 117 364 123 354", "pixel 121 362 15"},  // key down: right, below
      {{2.5, 0, 0, 0}, {0, 0}, "rect 19 464 25 454", "pixel 21 456 15"},
      {{2.5, 0, 0, 0}, {3, 0}, "rect 17 464 22 454", "pixel 19 456 15"},
      {{0, 2.5, 0, 1}, {0, 0}, "rect 17 461 23 452", "pixel 21 459 15"},
      {{40, 30, 0, 0}, {35.9, 16.2}, "rect 22 450 28 440", "pixel 24 442 15"},
  };
  for (const auto& c : cases) {
    Plot plot(support::jobWithChips({c.chip}, c.base));
    ASSERT_EQ(plot.draw(), 0);
    const auto log = plot.afterAxes();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], c.outline) << c.chip.x << "," << c.chip.y;
    EXPECT_EQ(log[1], c.mark) << c.chip.x << "," << c.chip.y;
  }
}

TEST(DrawRoutePlot, TextRowsFollowTheChipCount) {
  PlacementJob job = support::jobWithChips({});
  job.programLines[0] = "A";
  job.programLines[1] = "B";
  // Lengths show as whole numbers padded to four places, so 12.75 is expected as 13 after two
  // blanks.
  job.optimisedLength = 12.75;
  job.entryOrderLength = 1234;
  Plot plot(job);
  ASSERT_EQ(plot.draw(), 0);
  EXPECT_THAT(plot.afterAxes(), ElementsAre("text 300 100 A", "text 300 110 B",
                                            "text 300 130 Оптимизированный путь координатного стола: ",
                                            "text 300 150  0", "text 300 180 Длина пути : ", "text 395 180   13",
                                            "text 300 200 Длина исходного пути : ", "text 495 200 1234"));
}

// The rows below the program move down 10 pixels a chip: the route from 150 to 450, the first
// length from 180 to 480, just past the last surface row, 479. Positions stand 20 pixels apart, so
// 14 is at 300 + 280 = 580.
TEST(DrawRoutePlot, ThirtyChipsPutTheRouteOnTwoRowsAndLengthsBelowTheSurface) {
  PlacementJob job;
  job.chipCount = 30;
  for (Int16 k = 1; k <= 30; ++k) {
    job.sites[k] = {static_cast<double>(k), 0};
    // The reversed route keeps chip numbers apart from positions: position 14 must show 31 - 14 =
    // 17.
    job.route[k] = static_cast<Int16>(31 - k);
  }
  Plot plot(job);
  ASSERT_EQ(plot.draw(), 0);
  const auto& log = plot.screen.log;
  EXPECT_THAT(log, Contains("text 300 410 "));  // program line 31, empty here
  EXPECT_THAT(log, Contains("text 300 450  0"));
  EXPECT_THAT(log, Contains("text 580 450 17"));  // route position 14
  EXPECT_THAT(log, Contains("text 300 460 16"));  // position 15 opens the second row
  EXPECT_THAT(log, Contains("text 600 460  1"));  // position 30
  EXPECT_THAT(log, Contains("text 300 480 Длина пути : "));
  EXPECT_THAT(log, Contains("text 495 500    0"));
}

TEST(DrawRoutePlot, BaseHoleAndCornersOutsideTheirRangesStop) {
  struct Case {
    SitePoint base;
    int code;
    std::size_t chipsDrawn;
  };
  const Case cases[] = {
      {{32768, 0}, 201, 0},  {{0, -32769}, 201, 0},
      {{3e9, 0}, 207, 0},    {{-32768, 0}, 201, 0},  // the first corner, 20 + 32769 - 3, is no screen coordinate
      {{-32700, 0}, 201, 1},                         // the second chip's corner fails; the first stays drawn
      {{32767, 0}, 0, 2},                            // far away: off the surface, and the run goes on
  };
  for (const auto& c : cases) {
    // With base -32700 the first left edge is 1 + 32700 + 20 - 3 = 32718, which fits 16 bits,
    // while the second is 32817, past 32767.
    Plot plot(support::jobWithChips({{1, 1}, {100, 2}}, c.base));
    EXPECT_EQ(plot.draw(), c.code) << c.base.x << "," << c.base.y;
    const auto log = plot.afterAxes();
    std::size_t outlines = 0;
    // Each chip drawn logs one rectangle, so these entries count the chips reached before a stop.
    for (const auto& entry : log) outlines += entry.starts_with("rect") ? 1 : 0;
    EXPECT_EQ(outlines, c.chipsDrawn) << c.base.x;
    ASSERT_GE(plot.screen.log.size(), Plot::AXES.size());
    EXPECT_TRUE(std::equal(Plot::AXES.begin(), Plot::AXES.end(), plot.screen.log.begin()))
        << "the axes and labels come before any stop";
  }
}

}  // namespace
}  // namespace chipplan
