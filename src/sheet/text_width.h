// How wide a text is drawn in the sheet's font, DejaVu Sans, so that the
// drawing can keep its labels apart without a browser to measure them.
#pragma once

#include <string_view>

namespace chipplan {

// The width at a size in millimetres (the font's em), regular or bold; a
// character outside the digits, the signs and the letters the sheet draws
// is taken as wide as the widest letter, so a label is never narrower than
// drawn.
double textWidth(std::string_view utf8, double size, bool bold);

// The height of a line's box, from the font's ascent to its descent, and
// where the baseline lies below the box's middle, in ems.
inline constexpr double LINE_BOX = 1.17;
inline constexpr double BASELINE_BELOW_MIDDLE = 0.345;

}  // namespace chipplan
