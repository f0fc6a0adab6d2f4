#include "snapshot/snapshot.h"

namespace chipplan {

namespace {

constexpr std::string_view CLOSING_MESSAGE = "report saved to file qorv.bmp. Press Enter key to exit and enjoy... ;)";

}  // namespace

void writeSnapshot(GraphicsScreen& screen, SnapshotFile& file, ConsoleReader& reader, std::string_view fileName) {
  file.create(fileName);
  file.write(SNAPSHOT_HEADER);

  // Each byte holds eight pixels, the leftmost in the high bit; a drawn
  // pixel is a 0 bit (black), the background a 1 bit (white).
  for (int y = GraphicsScreen::HEIGHT - 1; y >= 0; --y) {
    std::uint8_t drawn = 0;
    for (int x = 0; x < GraphicsScreen::WIDTH; ++x) {
      const bool isDrawn = screen.getPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) != 0;
      drawn = static_cast<std::uint8_t>((drawn << 1) | (isDrawn ? 1 : 0));
      if (x % 8 == 7) {
        const std::uint8_t byte = static_cast<std::uint8_t>(255 - drawn);
        file.write({&byte, 1});
        drawn = 0;
      }
    }
  }
  file.close();

  screen.drawText(40, 40, CLOSING_MESSAGE);
  if (!screen.isShown()) {
    Console& console = reader.console();
    console.notice(CLOSING_MESSAGE);
    console.notice("\n");
  }
  reader.discardLine();
  screen.close();
}

}  // namespace chipplan
