// The run's last words: once its files are written, the message that names
// the picture's file, on the picture and, when no window shows it, on the
// terminal.
#pragma once

#include <string_view>

#include "job/text.h"
#include "ports/graphics_screen.h"
#include "ports/operator_console.h"

namespace chipplan {

// "report saved to file qorv.bmp. Press Enter key to exit and enjoy... ;)",
// naming the file written; a name too long for the line is cut.
Text closingMessage(std::string_view fileName);

// Draws the message on the screen in graphics mode, and gives it to an
// operator watching a terminal when no window shows the picture.
void showClosingMessage(GraphicsScreen& screen, OperatorConsole& console, std::string_view fileName);

}  // namespace chipplan
