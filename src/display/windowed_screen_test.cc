/*
 * Checks when a windowed screen hands its pixels to a window, what it passes back, and what
 * remains after closing. A fake presenter records each call in a log owned by the test, and a fake
 * console exposes the hook, so a test can play the console's wait by calling awaitInput() itself.
 * The expected pixels come from a plain RasterScreen given the same drawing.
 */
#include "display/windowed_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "plot/raster_screen.h"
#include "support/fake_console.h"

namespace chipplan {
namespace {

using Input = InputWaitHook::Input;

// What the window was told, kept where the test can see it after the
// screen has dropped the presenter.
struct WindowLog {
  std::vector<std::vector<std::uint8_t>> shown;
  std::vector<Input> answers;  // given by pumpEvents in turn, then NONE
  // One entry for each pumpEvents() call, so its size also tells which answer is due.
  std::vector<int> timeouts;
  int closes = 0;
};

class FakePresenter : public Presenter {
 public:
  explicit FakePresenter(WindowLog& log) : log_(log) {}
  void show(std::span<const std::uint8_t> pixels) override { log_.shown.emplace_back(pixels.begin(), pixels.end()); }
  Input pumpEvents(int timeoutMs) override {
    log_.timeouts.push_back(timeoutMs);
    // The call has already been counted: with three answers, the third call takes index 2 and the
    // fourth gets NONE.
    if (log_.timeouts.size() > log_.answers.size()) return Input::NONE;
    return log_.answers[log_.timeouts.size() - 1];
  }
  void close() override { ++log_.closes; }

 private:
  WindowLog& log_;
};

// Keeps the hook in a public member, so a test can both call it and see that it was cleared.
class HookedConsole : public support::FakeConsole {
 public:
  void setInputWaitHook(InputWaitHook* hook) override { hook_ = hook; }
  InputWaitHook* hook_ = nullptr;
};

// The opener reads haveWindow at each open(), so a test may change it after the screen has been
// built.
struct WindowedScreenTest : ::testing::Test {
  HookedConsole console;
  WindowLog log;
  int opened = 0;
  bool haveWindow = true;
  // Declared last so that it is destroyed first: its destructor still uses the console and,
  // through the presenter, the log.
  WindowedScreen screen{console, [this]() -> std::unique_ptr<Presenter> {
                          ++opened;
                          if (!haveWindow) return nullptr;
                          return std::make_unique<FakePresenter>(log);
                        }};
};

// The same drawing on both screens.
void draw(GraphicsScreen& screen) {
  screen.drawLine(3, 4, 300, 200);
  screen.drawRectangle(10, 10, 20, 30);
  screen.putPixel(639, 479, 7);
  screen.drawText(40, 40, "report");
}

// What a window is given: one colour number a byte, row by row from the top.
std::vector<std::uint8_t> pixelsOf(const RasterScreen& raster) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < GraphicsScreen::HEIGHT; ++y)
    for (int x = 0; x < GraphicsScreen::WIDTH; ++x)
      pixels.push_back(raster.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
  return pixels;
}

// A null window is not a failure: open() still gives 0, sets no hook, and drawing reaches the
// raster as usual.
TEST_F(WindowedScreenTest, WithoutAWindowItIsTheOffScreenSurface) {
  haveWindow = false;
  RasterScreen reference;
  ASSERT_EQ(reference.open(), 0);
  draw(reference);

  ASSERT_EQ(screen.open(), 0);
  EXPECT_FALSE(screen.isShown());
  EXPECT_EQ(console.hook_, nullptr);
  draw(screen);
  for (int y = 0; y < GraphicsScreen::HEIGHT; ++y)
    for (int x = 0; x < GraphicsScreen::WIDTH; ++x)
      ASSERT_EQ(screen.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)),
                reference.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
  EXPECT_EQ(screen.maxY(), reference.maxY());
  EXPECT_EQ(screen.maxColour(), reference.maxColour());
  screen.close();
  // One open() asks for a window once, even when it gets none; drawing and closing do not ask
  // again.
  EXPECT_EQ(opened, 1);
}

TEST_F(WindowedScreenTest, ShowsTheRasterWhenOpenedAndBeforeEachWaitAfterDrawing) {
  RasterScreen reference;
  ASSERT_EQ(reference.open(), 0);
  ASSERT_EQ(screen.open(), 0);
  EXPECT_TRUE(screen.isShown());
  ASSERT_NE(console.hook_, nullptr);
  ASSERT_EQ(log.shown.size(), 1u) << "the cleared surface, before any wait";
  // The reference is open but not yet drawn on, so this compares two freshly opened surfaces.
  EXPECT_EQ(log.shown[0], pixelsOf(reference));

  draw(screen);
  draw(reference);
  EXPECT_EQ(log.shown.size(), 1u) << "drawing alone shows nothing yet";
  // Four drawing calls lead to a single new picture, made by the wait and not by the calls.
  EXPECT_EQ(console.hook_->awaitInput(20), Input::NONE);
  ASSERT_EQ(log.shown.size(), 2u);
  EXPECT_EQ(log.shown[1], pixelsOf(reference));
  EXPECT_EQ(log.timeouts, std::vector<int>{20});

  // Nothing new: the window repaints by itself.
  EXPECT_EQ(console.hook_->awaitInput(20), Input::NONE);
  // The second wait still reaches pumpEvents(), but the picture is not sent again, as the first
  // wait cleared the changed mark.
  EXPECT_EQ(log.shown.size(), 2u);
  screen.putPixel(0, 0, 15);
  EXPECT_EQ(console.hook_->awaitInput(20), Input::NONE);
  EXPECT_EQ(log.shown.size(), 3u);
  // Index 0 is the leftmost pixel of the top row, the one just set.
  EXPECT_EQ(log.shown[2][0], 15);
}

TEST_F(WindowedScreenTest, PassesOnWhatTheOperatorDidInTheWindow) {
  log.answers = {Input::NONE, Input::LINE_END, Input::INTERRUPT};
  ASSERT_EQ(screen.open(), 0);
  EXPECT_EQ(console.hook_->awaitInput(5), Input::NONE);
  EXPECT_EQ(console.hook_->awaitInput(5), Input::LINE_END);
  EXPECT_EQ(console.hook_->awaitInput(5), Input::INTERRUPT);
}

TEST_F(WindowedScreenTest, CloseTakesTheWindowAwayAndKeepsTheRaster) {
  ASSERT_EQ(screen.open(), 0);
  screen.putPixel(5, 6, 15);
  screen.close();
  EXPECT_EQ(log.closes, 1);
  EXPECT_FALSE(screen.isShown());
  EXPECT_EQ(console.hook_, nullptr);
  EXPECT_EQ(screen.getPixel(5, 6), 15);
  // A second close finds no window, so the presenter is not told again and the count stays at 1.
  screen.close();
  EXPECT_EQ(log.closes, 1);

  // Graphics mode again: a new window on a cleared surface.
  ASSERT_EQ(screen.open(), 0);
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(screen.isShown());
  // The pixel that survived close() is gone now, because open() starts the raster afresh.
  EXPECT_EQ(screen.getPixel(5, 6), 0);
}

TEST(WindowedScreenLifetime, ARunThatStopsEarlyLeavesNoWindow) {
  HookedConsole console;
  WindowLog log;
  {
    // No close() is called here; leaving the block runs the destructor, and the log and console
    // outlive it to show the result.
    WindowedScreen screen(console, [&] { return std::make_unique<FakePresenter>(log); });
    ASSERT_EQ(screen.open(), 0);
  }
  EXPECT_EQ(log.closes, 1);
  EXPECT_EQ(console.hook_, nullptr);
}

}  // namespace
}  // namespace chipplan
