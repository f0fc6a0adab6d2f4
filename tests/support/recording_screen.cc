/*
 * Turns each drawing call into one line of text in log, so a test can compare a whole picture as a
 * list of strings. Pixel reads go to their own list.
 */
#include "support/recording_screen.h"

#include "text/cp866.h"

namespace chipplan::support {

namespace {
std::string numbers(std::initializer_list<int> values) {
  // Each number brings its own leading space: {17, 464} gives " 17 464", ready to follow the
  // call's name.
  std::string text;
  for (const int v : values) text += " " + std::to_string(v);
  return text;
}
}  // namespace

std::int16_t RecordingScreen::open() {
  log.push_back("open");
  return openStatus_;
}

std::string RecordingScreen::errorMessage(std::int16_t status) const {
  return "test screen error (" + std::to_string(status) + ")";
}

void RecordingScreen::drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  log.push_back("line" + numbers({x1, y1, x2, y2}));
}

void RecordingScreen::drawRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  log.push_back("rect" + numbers({x1, y1, x2, y2}));
}

void RecordingScreen::putPixel(std::int16_t x, std::int16_t y, int colour) {
  log.push_back("pixel" + numbers({x, y, colour}));
}

std::uint8_t RecordingScreen::getPixel(std::int16_t x, std::int16_t y) const {
  // reads is mutable because this method is const. Pixel (3, 2) is kept as 2 * WIDTH + 3, and
  // every pixel reads as 0.
  reads.push_back(y * WIDTH + x);
  return 0;
}

void RecordingScreen::drawText(std::int16_t x, std::int16_t y, std::string_view text) {
  log.push_back("text" + numbers({x, y}) + " " + cp866ToUtf8(text));
}

}  // namespace chipplan::support
