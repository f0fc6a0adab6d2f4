#include "plot/raster_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace chipplan {
namespace {

using Point = std::pair<int, int>;
using Points = std::set<Point>;

// The full block inks all 64 pixels of its cell, so the expected pixels of a text are plain boxes.
constexpr char BLOCK = '\xDB';

// Every pixel that is not background, read where the snapshot reads them.
Points drawn(const RasterScreen& screen) {
  Points out;
  std::array<std::uint8_t, GraphicsScreen::WIDTH> row;
  for (int y = 0; y < GraphicsScreen::HEIGHT; ++y) {
    screen.readRow(static_cast<std::int16_t>(y), row);
    for (int x = 0; x < GraphicsScreen::WIDTH; ++x)
      if (row[static_cast<std::size_t>(x)] != 0) out.insert({x, y});
  }
  return out;
}

// Pixel (x, y) as a row read gives it.
std::uint8_t readBack(const RasterScreen& screen, std::int16_t x, std::int16_t y) {
  std::array<std::uint8_t, GraphicsScreen::WIDTH> row;
  screen.readRow(y, row);
  return row[static_cast<std::size_t>(x)];
}

Points box(int x1, int y1, int x2, int y2) {
  Points out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.insert({x, y});
  return out;
}

bool inside(Point p) {
  return p.first >= 0 && p.first < GraphicsScreen::WIDTH && p.second >= 0 && p.second < GraphicsScreen::HEIGHT;
}

// The textbook loop, end to end over every step, for comparing against the
// surface that starts where the line enters it.
Points plainBresenham(int x1, int y1, int x2, int y2) {
  // A steep line is traced with x and y exchanged, so the loop advances along the longer axis;
  // storing the point undoes it.
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int yStep = y1 < y2 ? 1 : -1;
  int decision = 2 * dy - dx;
  Points out;
  for (int x = x1, y = y1; x <= x2; ++x) {
    const Point p = steep ? Point{y, x} : Point{x, y};
    // Steps off the surface are still walked, so that y is right when the line enters it.
    if (inside(p)) out.insert(p);
    // From (0, 0) to (4, 2) the decision starts at 0, so y steps to 1 for x = 1; it is then -4 and
    // y stays 1 for x = 2.
    if (decision >= 0) {
      y += yStep;
      decision -= 2 * dx;
    }
    decision += 2 * dy;
  }
  return out;
}

// A screen that answers only pixels and rows, from a raster, so that its
// drawn pixels come through the port's own reading of readRow.
class RowsOnly final : public GraphicsScreen {
 public:
  explicit RowsOnly(const RasterScreen& raster) : raster_(raster) {}
  std::int16_t open() override { return 0; }
  std::string errorMessage(std::int16_t) const override { return {}; }
  std::int16_t maxY() const override { return HEIGHT - 1; }
  int maxColour() const override { return 15; }
  void drawLine(std::int16_t, std::int16_t, std::int16_t, std::int16_t) override {}
  void drawRectangle(std::int16_t, std::int16_t, std::int16_t, std::int16_t) override {}
  void putPixel(std::int16_t, std::int16_t, int) override {}
  std::uint8_t getPixel(std::int16_t x, std::int16_t y) const override { return raster_.getPixel(x, y); }
  void drawText(std::int16_t, std::int16_t, std::string_view) override {}
  void close() override {}
  void readRow(std::int16_t y, std::span<std::uint8_t> row) const override { raster_.readRow(y, row); }

 private:
  const RasterScreen& raster_;
};

class RasterScreenTest : public ::testing::Test {
 protected:
  RasterScreenTest() { EXPECT_EQ(screen.open(), 0); }
  RasterScreen screen;
};

// A plain TEST, because the fixture would already have opened the surface.
TEST(RasterScreen, BeforeOpenNothingIsDrawn) {
  RasterScreen screen;
  screen.drawLine(0, 0, 639, 479);
  screen.putPixel(5, 5, 15);
  screen.drawText(0, 0, "A");
  EXPECT_EQ(screen.getPixel(5, 5), 0);
  EXPECT_TRUE(drawn(screen).empty());
}

TEST_F(RasterScreenTest, OpenSucceedsOnAClearedSurface) {
  EXPECT_TRUE(drawn(screen).empty());
  screen.drawLine(0, 0, 639, 479);
  // Colour 12 after the line's 15 moves the surface to four bits a pixel, so the second open also
  // has to go back to one.
  screen.putPixel(5, 5, 12);
  EXPECT_EQ(screen.open(), 0);
  EXPECT_TRUE(drawn(screen).empty());
  EXPECT_EQ(screen.getPixel(5, 5), 0);
  EXPECT_EQ(screen.maxY(), 479);
  EXPECT_EQ(screen.maxColour(), 15);
}

TEST_F(RasterScreenTest, ExplainsTheStatusOfAFailedOpen) {
  // -3 comes back as a number because this surface loads no driver file and has a text for
  // NO_MEMORY alone.
  const struct {
    std::int16_t status;
    const char* message;
  } cases[] = {
      {RasterScreen::NO_MEMORY, "Not enough memory to load driver"},
      {-3, "Graphics error (-3)"},
      {-32768, "Graphics error (-32768)"},
  };
  for (const auto& c : cases) EXPECT_EQ(screen.errorMessage(c.status), c.message) << c.status;
}

TEST_F(RasterScreenTest, LinesCoverTheirBresenhamPixelsInTheCurrentColour) {
  const struct {
    int x1, y1, x2, y2;
    Points pixels;
  } cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {2, 4, 0, 0, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {3, 5, 7, 5, box(3, 5, 7, 5)},
      {7, 5, 3, 5, box(3, 5, 7, 5)},
      {2, 4, 2, 1, box(2, 1, 2, 4)},
      {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {4, 0, 0, 4, {{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}},
      {9, 9, 9, 9, {{9, 9}}},
      {0, 479, 639, 479, box(0, 479, 639, 479)},
  };
  // On a fresh surface, and on one that already holds a pixel of another
  // colour, where the line's colour makes it take four bits a pixel.
  for (const bool secondColour : {false, true}) {
    for (const auto& c : cases) {
      screen.open();
      Points expected = c.pixels;
      if (secondColour) {
        screen.putPixel(600, 100, 7);
        expected.insert({600, 100});
      }
      screen.drawLine(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1), static_cast<std::int16_t>(c.x2),
                      static_cast<std::int16_t>(c.y2));
      EXPECT_EQ(drawn(screen), expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
      for (const auto& [x, y] : c.pixels)
        EXPECT_EQ(screen.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), 15);
      if (secondColour) {
        EXPECT_EQ(screen.getPixel(600, 100), 7);
      }
    }
  }
}

TEST_F(RasterScreenTest, LinesFromFarOutsideLightWhatTheFullLineWouldThere) {
  screen.drawLine(-32000, -32000, 32000, 32000);
  Points diagonal;
  for (int i = 0; i < 480; ++i) diagonal.insert({i, i});
  EXPECT_EQ(drawn(screen), diagonal);

  const struct {
    int x1, y1, x2, y2;
  } cases[] = {
      {-32768, 100, 32767, 200}, {300, -32768, 310, 32767}, {-20000, 479, 639, -3},    {32767, -32768, -32768, 32767},
      {-5000, 10, 5000, 11},     {-10, 240, 700, 250},      {20000, 477, -20000, 483}, {-32000, -5, 32000, -1},
      {1000, 1000, 2000, 3000},  {-32768, 7, 32767, 7},     {5, 32767, 5, -32768},     {-10, -3, 700, -3},
  };
  for (const auto& c : cases) {
    screen.open();
    screen.drawLine(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1), static_cast<std::int16_t>(c.x2),
                    static_cast<std::int16_t>(c.y2));
    EXPECT_EQ(drawn(screen), plainBresenham(c.x1, c.y1, c.x2, c.y2))
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST_F(RasterScreenTest, RectangleOutlineIsTheSameForAnyCornerOrder) {
  Points outline;
  for (const auto& p : box(10, 20, 30, 40))
    if (p.first == 10 || p.first == 30 || p.second == 20 || p.second == 40) outline.insert(p);
  const std::int16_t corners[][4] = {{10, 20, 30, 40}, {30, 40, 10, 20}, {30, 20, 10, 40}, {10, 40, 30, 20}};
  for (const auto& c : corners) {
    screen.open();
    screen.drawRectangle(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(drawn(screen), outline) << c[0] << "," << c[1] << " - " << c[2] << "," << c[3];
  }

  screen.open();
  screen.drawRectangle(-5, -5, 5, 5);
  // The top and left sides lie at -5 and vanish; of the bottom and right sides the stretch from 0
  // to 5 remains.
  Points clipped = box(0, 5, 5, 5);
  clipped.merge(box(5, 0, 5, 5));
  EXPECT_EQ(drawn(screen), clipped);
}

// A row read into a span shorter than the surface, and one that ends inside
// a byte, gives the same colours as getPixel, in either form of the surface.
TEST_F(RasterScreenTest, ARowReadCutShortGivesThePixelsOfItsStart) {
  // A second colour of 0 stands for none and keeps one bit a pixel; 9 forces four. Of the 13
  // pixels, the first form reads 8 as a byte and 5 singly, the second reads six pairs and 1
  // singly.
  for (const int second : {0, 9}) {
    screen.open();
    for (std::int16_t x = 0; x < 13; x += 3) screen.putPixel(x, 7, 12);
    if (second != 0) screen.putPixel(5, 7, second);
    std::array<std::uint8_t, 13> row{};
    screen.readRow(7, row);
    for (std::int16_t x = 0; x < 13; ++x)
      EXPECT_EQ(row[static_cast<std::size_t>(x)], screen.getPixel(x, 7)) << x << " with colour " << second;
  }
}

TEST_F(RasterScreenTest, PixelsKeepTheirColourAndIgnoreOutsidePoints) {
  // Two pixels share a byte and keep their own colours; a colour above 15
  // keeps its low four bits, as the window shows it.
  const struct {
    std::int16_t x, y;
    int colour, kept;
  } cases[] = {{0, 0, 1, 1},     {1, 0, 14, 14},      {639, 0, 7, 7},   {0, 1, 15, 15},
               {0, 479, 128, 0}, {639, 479, 255, 15}, {320, 240, 9, 9}, {321, 240, 0x1A, 10}};
  for (const auto& c : cases) screen.putPixel(c.x, c.y, c.colour);
  for (const auto& c : cases) {
    EXPECT_EQ(screen.getPixel(c.x, c.y), c.kept) << c.x << "," << c.y;
    EXPECT_EQ(readBack(screen, c.x, c.y), c.kept) << c.x << "," << c.y;
  }
  // A new colour over one pixel of a byte leaves the other.
  screen.putPixel(1, 0, 2);
  EXPECT_EQ(screen.getPixel(1, 0), 2);
  EXPECT_EQ(screen.getPixel(0, 0), 1);

  // The first two would land on set pixels if rows wrapped.
  const Point outside[] = {{-1, 1}, {640, 0}, {-1, 0}, {0, -1}, {639, 480}, {32767, -32768}, {-32768, 32767}};
  // (-1, 1) would wrap to (639, 0) and (640, 0) to (0, 1), both lit above.
  const Points before = drawn(screen);
  for (const auto& [x, y] : outside) {
    const auto px = static_cast<std::int16_t>(x);
    const auto py = static_cast<std::int16_t>(y);
    EXPECT_EQ(screen.getPixel(px, py), 0) << x << "," << y;
    screen.putPixel(px, py, 3);
  }
  EXPECT_EQ(drawn(screen), before);
}

TEST_F(RasterScreenTest, TextSetsGlyphPixelsAndLeavesTheRestOfEachCell) {
  screen.putPixel(20, 22, 7);  // inside the space
  screen.putPixel(12, 22, 7);  // under a block
  screen.drawText(10, 20, std::string{BLOCK, ' ', BLOCK});

  // The cells start at x = 10, 18 and 26; the space draws nothing, so the earlier pixel at (20,
  // 22) stays.
  Points expected = box(10, 20, 17, 27);
  expected.merge(box(26, 20, 33, 27));
  expected.insert({20, 22});
  EXPECT_EQ(drawn(screen), expected);
  EXPECT_EQ(screen.getPixel(20, 22), 7);
  EXPECT_EQ(screen.getPixel(12, 22), 15);
}

TEST_F(RasterScreenTest, GlyphsStandUprightAndUnmirrored) {
  // On a byte's first pixel and inside one, on a surface of one colour and
  // on one of several.
  for (const int x : {100, 96})
    for (const bool severalColours : {false, true}) {
      // x = 100 starts four pixels into a byte, so each glyph row spans two bytes; 96 is a
      // multiple of 8 and needs one.
      screen.open();
      // The pixel is erased again, but the surface still holds 7 as its colour, so text in 15
      // makes it widen and is drawn pixel by pixel.
      if (severalColours) {
        screen.putPixel(0, 0, 7);
        screen.putPixel(0, 0, 0);
      }
      screen.drawText(static_cast<std::int16_t>(x), 50, "\xDD\xDF");  // left half block, upper half block
      // The left half block fills 4 columns of 8 rows, the upper one 8 columns of 4 rows; a
      // mirrored or upside-down glyph would fill the other half.
      Points expected = box(x, 50, x + 3, 57);
      expected.merge(box(x + 8, 50, x + 15, 53));
      EXPECT_EQ(drawn(screen), expected) << x << (severalColours ? " several colours" : "");
    }
}

TEST_F(RasterScreenTest, TextPastTheEdgesIsCut) {
  // From x = -32768, 4096 cells end just left of column 0, the next 80 fill the width, and the
  // rest of the 4200 are past the right edge. At (635, 475) the second block would start at 643
  // and draws nothing.
  const struct {
    std::int16_t x, y;
    std::size_t blocks;
    Points pixels;
  } cases[] = {
      {635, 475, 2, box(635, 475, 639, 479)},
      {-4, -4, 1, box(0, 0, 3, 3)},
      {-32768, 100, 4200, box(0, 100, 639, 107)},
      {32767, 100, 5000, {}},
      {0, -32768, 3, {}},
  };
  for (const auto& c : cases) {
    screen.open();
    screen.drawText(c.x, c.y, std::string(c.blocks, BLOCK));
    EXPECT_EQ(drawn(screen), c.pixels) << c.x << "," << c.y << " x" << c.blocks;
  }
}

// Drawn pixels a bit each, leftmost high, whatever their colour, in either
// form of the surface, from the raster itself and through readRow; a colour
// 0 put over a pixel is background again, and a short span gets only its
// own bytes.
TEST_F(RasterScreenTest, DrawnPixelsOfARowComeABitEachLeftmostHigh) {
  const struct {
    const char* form;
    int second;                            // a second colour puts the surface at four bits a pixel
    std::array<std::uint8_t, 3> expected;  // bytes 0, 1 and 79 of row 7
  } cases[] = {
      {"one bit", 0, {0x91, 0x84, 0x01}},
      {"four bits", 9, {0x95, 0x84, 0x01}},
  };
  for (const auto& c : cases) {
    screen.open();
    for (const std::int16_t x : std::array<std::int16_t, 7>{0, 2, 3, 7, 8, 13, 639}) screen.putPixel(x, 7, 12);
    screen.putPixel(2, 7, 0);
    screen.putPixel(4, 8, 12);
    if (c.second != 0) screen.putPixel(5, 7, c.second);
    const RowsOnly rowsOnly(screen);
    for (const GraphicsScreen* reader :
         {static_cast<const GraphicsScreen*>(&screen), static_cast<const GraphicsScreen*>(&rowsOnly)}) {
      const char* through = reader == &screen ? "raster" : "readRow";
      std::array<std::uint8_t, GraphicsScreen::WIDTH / 8> row;
      row.fill(0xAA);
      reader->readRowDrawn(7, row);
      EXPECT_EQ(row[0], c.expected[0]) << c.form << " " << through;
      EXPECT_EQ(row[1], c.expected[1]) << c.form << " " << through;
      EXPECT_EQ(row[79], c.expected[2]) << c.form << " " << through;
      EXPECT_EQ(std::count(row.begin() + 2, row.end() - 1, 0), 77) << c.form << " " << through;
      std::array<std::uint8_t, 3> shortRow{0xAA, 0xAA, 0xAA};
      reader->readRowDrawn(7, std::span(shortRow).first(2));
      EXPECT_EQ(shortRow, (std::array<std::uint8_t, 3>{c.expected[0], c.expected[1], 0xAA}))
          << c.form << " " << through;
    }
  }
}

TEST(RasterScreen, BeforeOpenNoPixelIsDrawn) {
  const RasterScreen screen;
  std::array<std::uint8_t, GraphicsScreen::WIDTH / 8> row;
  row.fill(0xFF);
  screen.readRowDrawn(0, row);
  EXPECT_EQ(std::count(row.begin(), row.end(), 0), 80);
}

}  // namespace
}  // namespace chipplan
