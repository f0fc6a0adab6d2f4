// The 8x8 bitmap font of the plot's texts: one glyph for every CP866 byte.
#pragma once

#include <cstdint>

namespace chipplan {

// Row r (0 = top) of the glyph of a CP866 byte; bit 7 is the leftmost pixel.
// Rows outside 0..7 are blank.
std::uint8_t fontRow(unsigned char code, int row);

}  // namespace chipplan
