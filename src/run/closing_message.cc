/*
 * Builds the closing line and draws it on the graphics screen, repeating it on the console when
 * that screen is not shown.
 */
#include "run/closing_message.h"

namespace chipplan {

namespace {

constexpr std::string_view CLOSING_START = "report saved to file ";
constexpr std::string_view CLOSING_END = ". Press Enter key to exit and enjoy... ;)";

}  // namespace

Text closingMessage(std::string_view fileName) {
  Text message(CLOSING_START);
  // Cuts a long name, not the ending, so the prompt to press Enter still fits.
  message += fileName.substr(0, Text::MAX_LENGTH - CLOSING_START.size() - CLOSING_END.size());
  message += CLOSING_END;
  return message;
}

void showClosingMessage(GraphicsScreen& screen, OperatorConsole& console, std::string_view fileName) {
  const Text message = closingMessage(fileName);
  screen.drawText(40, 40, message);
  if (!screen.isShown()) {
    console.notice(message);
    console.notice("\n");
  }
}

}  // namespace chipplan
