#include "snapshot/snapshot.h"

#include "job/text.h"

namespace chipplan {

namespace {

constexpr std::string_view CLOSING_START = "report saved to file ";
constexpr std::string_view CLOSING_END = ". Press Enter key to exit and enjoy... ;)";

// The message names the file written, qorv.bmp unless an option named one.
Text closingMessage(std::string_view fileName) {
  Text message(CLOSING_START);
  message += fileName.substr(0, Text::MAX_LENGTH - CLOSING_START.size() - CLOSING_END.size());
  message += CLOSING_END;
  return message;
}
constexpr int ROW_BYTES = GraphicsScreen::WIDTH / 8;

// A screen that keeps no memory is read through getPixel, along the row.
class ScreenRow {
 public:
  ScreenRow(const GraphicsScreen& screen, int y) : screen_(screen), y_(static_cast<std::int16_t>(y)) {}
  std::uint8_t next() { return screen_.getPixel(x_++, y_); }

 private:
  const GraphicsScreen& screen_;
  std::int16_t y_;
  std::int16_t x_ = 0;
};

// Each byte holds eight pixels of the row, the leftmost in the high bit; a
// drawn pixel is a 0 bit (black), the background a 1 bit (white).
template <class Row>
void packRow(Row row, std::array<std::uint8_t, ROW_BYTES>& bytes) {
  for (std::uint8_t& byte : bytes) {
    std::uint8_t drawn = 0;
    for (int bit = 0; bit < 8; ++bit) drawn = static_cast<std::uint8_t>(drawn << 1 | (row.next() != 0));
    byte = static_cast<std::uint8_t>(255 - drawn);
  }
}

}  // namespace

void writeSnapshot(GraphicsScreen& screen, OutputFile& file, ConsoleReader& reader, std::string_view fileName) {
  file.create(fileName);
  file.write(SNAPSHOT_HEADER);
  // Every pixel read once, bottom row first, each row from the left: where
  // the surface is kept in memory, inline; otherwise through getPixel. The
  // file gets a row at a time.
  const auto pixels = screen.pixels();
  std::array<std::uint8_t, ROW_BYTES> bytes;
  for (int y = GraphicsScreen::HEIGHT - 1; y >= 0; --y) {
    if (pixels)
      pixels->readRow(static_cast<std::int16_t>(y), [&](auto row) { packRow(row, bytes); });
    else
      packRow(ScreenRow(screen, y), bytes);
    file.write(bytes);
  }
  file.close();

  const Text message = closingMessage(fileName);
  screen.drawText(40, 40, message);
  if (!screen.isShown()) {
    Console& console = reader.console();
    console.notice(message);
    console.notice("\n");
  }
  reader.discardLine();
  screen.close();
}

}  // namespace chipplan
