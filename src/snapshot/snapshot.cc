#include "snapshot/snapshot.h"

namespace chipplan {

namespace {

constexpr int ROW_BYTES = GraphicsScreen::WIDTH / 8;

}  // namespace

void writeSnapshot(GraphicsScreen& screen, OutputFile& file, std::string_view fileName) {
  file.create(fileName);
  file.reserve(SNAPSHOT_SIZE);
  file.write(SNAPSHOT_HEADER);
  // Bottom row first, a row at a time. Each byte holds eight pixels of the
  // row, the leftmost in the high bit; a drawn pixel is a 0 bit (black), the
  // background a 1 bit (white).
  std::array<std::uint8_t, ROW_BYTES> bytes;
  for (int y = GraphicsScreen::HEIGHT - 1; y >= 0; --y) {
    screen.readRowDrawn(static_cast<std::int16_t>(y), bytes);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(~byte);
    file.write(bytes);
  }
  file.close();
}

}  // namespace chipplan
