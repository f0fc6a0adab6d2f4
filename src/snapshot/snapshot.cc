#include "snapshot/snapshot.h"

namespace chipplan {

namespace {

constexpr int ROW_BYTES = GraphicsScreen::WIDTH / 8;

// Each byte holds eight pixels of the row, the leftmost in the high bit; a
// drawn pixel is a 0 bit (black), the background a 1 bit (white).
void packRow(const std::array<std::uint8_t, GraphicsScreen::WIDTH>& pixels,
             std::array<std::uint8_t, ROW_BYTES>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned drawn = 0;
    for (std::size_t bit = 0; bit < 8; ++bit) drawn |= unsigned{pixels[8 * i + bit] != 0} << (7 - bit);
    bytes[i] = static_cast<std::uint8_t>(255 - drawn);
  }
}

}  // namespace

void writeSnapshot(GraphicsScreen& screen, OutputFile& file, std::string_view fileName) {
  file.create(fileName);
  file.write(SNAPSHOT_HEADER);
  // Every pixel read once, bottom row first, a row at a time; the file gets
  // a row at a time too.
  std::array<std::uint8_t, GraphicsScreen::WIDTH> pixels;
  std::array<std::uint8_t, ROW_BYTES> bytes;
  for (int y = GraphicsScreen::HEIGHT - 1; y >= 0; --y) {
    screen.readRow(static_cast<std::int16_t>(y), pixels);
    packRow(pixels, bytes);
    file.write(bytes);
  }
  file.close();
}

}  // namespace chipplan
