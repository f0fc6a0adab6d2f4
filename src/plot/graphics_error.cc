/*
 * Maps an open status to its message through one switch; the texts about a missing or invalid file
 * also carry that file's name in brackets.
 */
#include <string>

#include "plot/graphics_error.h"

namespace chipplan {

std::string graphicsErrorMessage(std::int16_t status, std::string_view driverFile, std::string_view fontFile) {
  // withFile("Font file not found", "F.FNT") gives "Font file not found (F.FNT)"; an empty name
  // leaves empty brackets.
  const auto withFile = [](const char* text, std::string_view file) {
    return std::string(text) + " (" + std::string(file) + ")";
  };
  switch (status) {
    case 0: return "No error";
    case -2: return "Graphics hardware not detected";
    case -3: return withFile("Device driver file not found", driverFile);
    case -4: return withFile("Invalid device driver file", driverFile);
    case -5: return "Not enough memory to load driver";
    case -6: return "Out of memory in scan fill";
    case -7: return "Out of memory in flood fill";
    case -8: return withFile("Font file not found", fontFile);
    case -9: return "Not enough memory to load font";
    case -10: return "Invalid graphics mode for selected driver";
    case -11: return "Graphics error";
    case -12: return "Graphics I/O error";
    case -13: return withFile("Invalid font file", fontFile);
    case -14: return "Invalid font number";
    case -18: return "Invalid version";
    // Gaps in the table land here too: -15 gives "Graphics error (-15)".
    default: return "Graphics error (" + std::to_string(status) + ")";
  }
}

}  // namespace chipplan
