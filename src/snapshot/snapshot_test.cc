/*
 * Pins down the bitmap byte by byte, and the order in which the screen is read and the file
 * written. The picture tests draw on a raster screen and look at the bytes the in-memory file
 * kept. The tests of reading order and of failures use a recording screen instead, which shows
 * which pixels were asked for before the file was done or stopped.
 */
#include "snapshot/snapshot.h"

#include <gtest/gtest.h>

#include <functional>

#include "job/fatal_stop.h"
#include "plot/raster_screen.h"
#include "support/fake_console.h"
#include "support/memory_output_file.h"
#include "support/recording_screen.h"

namespace chipplan {
namespace {

using support::MemoryOutputFile;
using support::RecordingScreen;
using support::stopCodeOf;

// Each call has its own screen and file, so no pixel carries over from one case to the next.
// Leaving out the file name puts the default one under test.
std::vector<std::uint8_t> snapshotOf(const std::function<void(RasterScreen&)>& draw) {
  RasterScreen screen;
  screen.open();
  draw(screen);
  MemoryOutputFile file;
  writeSnapshot(screen, file);
  EXPECT_EQ(file.name, "qorv.bmp");
  EXPECT_TRUE(file.closed);
  return file.bytes;
}

TEST(WriteSnapshot, HeaderThenWhiteRowsForAnEmptySurface) {
  const auto bytes = snapshotOf([](RasterScreen&) {});
  ASSERT_EQ(bytes.size(), SNAPSHOT_SIZE);
  EXPECT_TRUE(std::equal(SNAPSHOT_HEADER.begin(), SNAPSHOT_HEADER.end(), bytes.begin()));
  // 480 rows of 80 bytes make 38400, and a byte of eight background pixels is 0xFF.
  EXPECT_EQ(std::count(bytes.begin() + 62, bytes.end(), 0xFF), 38400);
}

TEST(WriteSnapshot, HeaderFieldsDescribeA640By480MonochromeBitmap) {
  // Puts four bytes together, lowest first: at 18 they are 80 02 00 00, so 0x80 + (0x02 << 8) =
  // 640.
  auto le32 = [](std::size_t at) {
    return SNAPSHOT_HEADER[at] | SNAPSHOT_HEADER[at + 1] << 8 | SNAPSHOT_HEADER[at + 2] << 16 |
           SNAPSHOT_HEADER[at + 3] << 24;
  };
  EXPECT_EQ(SNAPSHOT_HEADER[0], 'B');
  EXPECT_EQ(SNAPSHOT_HEADER[1], 'M');
  EXPECT_EQ(le32(2), SNAPSHOT_SIZE);
  EXPECT_EQ(le32(10), 62);
  EXPECT_EQ(le32(14), 40);
  EXPECT_EQ(le32(18), 640);
  EXPECT_EQ(le32(22), 480);
  // Joins the low bytes of two 16-bit fields, the planes and the bits per pixel, each 1.
  EXPECT_EQ(SNAPSHOT_HEADER[26] | SNAPSHOT_HEADER[28] << 8, 0x0101);
  EXPECT_EQ(le32(34), 38400);
  EXPECT_EQ(le32(38), 3780);
  EXPECT_EQ(le32(54), 0x000000);
  EXPECT_EQ(le32(58), 0xFFFFFF);
}

TEST(WriteSnapshot, BottomRowFirstLeftmostPixelInTheHighBit) {
  struct Case {
    std::int16_t x, y;
    int colour;
    std::size_t offset;
    std::uint8_t byte;
  };
  // The offset is 62 + (479 - y) * 80 + x / 8, and the pixel clears bit 7 - x % 8. For (7, 478)
  // that is 62 + 80 + 0 = 142 with bit 0 cleared, 0xFE. The colours differ to show that each gives
  // the same 0 bit.
  const Case cases[] = {
      {0, 479, 15, 62, 0x7F}, {639, 0, 15, SNAPSHOT_SIZE - 1, 0xFE}, {8, 479, 15, 63, 0x7F},
      {7, 478, 1, 142, 0xFE}, {3, 0, 255, 62 + 479 * 80, 0xEF},
  };
  for (const auto& c : cases) {
    const auto bytes = snapshotOf([&](RasterScreen& s) { s.putPixel(c.x, c.y, c.colour); });
    ASSERT_EQ(bytes.size(), SNAPSHOT_SIZE);
    EXPECT_EQ(bytes[c.offset], c.byte) << c.x << "," << c.y;
    // One less than the 38400 of an empty surface, so no byte but the expected one has changed.
    EXPECT_EQ(std::count(bytes.begin() + 62, bytes.end(), 0xFF), 38399) << c.x << "," << c.y;
  }
}

TEST(WriteSnapshot, ASurfaceOfSeveralColoursGivesTheFileOfTheSamePicture) {
  const auto draw = [](RasterScreen& s) {
    s.drawLine(0, 479, 639, 0);
    s.drawRectangle(17, 464, 23, 454);
    s.drawText(300, 100, "X+0040Y+0022V848R");
  };
  const auto oneColour = snapshotOf(draw);
  // A pixel of another colour, then background again: the same picture.
  const auto severalColours = snapshotOf([&](RasterScreen& s) {
    draw(s);
    s.putPixel(5, 5, 3);
    // The drawing leaves (5, 5) as background, since its line passes x = 5 near the bottom, so
    // setting colour 0 brings the same picture back.
    s.putPixel(5, 5, 0);
  });
  // Without this, two empty files would pass as equal.
  EXPECT_NE(std::count(oneColour.begin() + 62, oneColour.end(), 0xFF), 38400);
  EXPECT_EQ(severalColours, oneColour);
}

TEST(WriteSnapshot, ReadsEveryPixelOnceInFileOrderAndOnlyEncodes) {
  RecordingScreen screen;
  MemoryOutputFile file;
  writeSnapshot(screen, file, "board.bmp");
  ASSERT_EQ(screen.reads.size(), 640u * 480u);
  // A read is recorded as y * 640 + x, so the first is (0, 479), the one at index 640 starts row
  // 478, and the last, 639, is the right end of the top row.
  EXPECT_EQ(screen.reads.front(), 479 * 640);
  EXPECT_EQ(screen.reads[1], 479 * 640 + 1);
  EXPECT_EQ(screen.reads[640], 478 * 640);
  EXPECT_EQ(screen.reads.back(), 639);
  EXPECT_TRUE(screen.log.empty()) << "nothing drawn and the screen left open";
  EXPECT_EQ(file.name, "board.bmp");
  EXPECT_TRUE(file.closed);
}

TEST(WriteSnapshot, FileFailuresStopWithTheirCodes) {
  struct Case {
    const char* what;
    std::function<void(MemoryOutputFile&)> fail;
    int code;
    bool pixelsRead;
  };
  // The header is the first write and each row one more, so a failure in creating the file or in
  // write 1 comes before any pixel is read, while write 300 is the 299th row.
  const Case cases[] = {
      {"create", [](MemoryOutputFile& f) { f.createError = 13; }, 13, false},
      {"header", [](MemoryOutputFile& f) { f.failingWrite = 1, f.writeError = 28; }, 28, false},
      {"short", [](MemoryOutputFile& f) { f.failingWrite = 300, f.writeError = SHORT_WRITE; }, 101, true},
      {"close", [](MemoryOutputFile& f) { f.closeError = 5; }, 5, true},
  };
  for (const auto& c : cases) {
    RecordingScreen screen;
    MemoryOutputFile file;
    c.fail(file);
    EXPECT_EQ(stopCodeOf([&] { writeSnapshot(screen, file); }), c.code) << c.what;
    EXPECT_EQ(!screen.reads.empty(), c.pixelsRead) << c.what;
  }
}

}  // namespace
}  // namespace chipplan
