// Numbers as text: right-aligned in a field and never cut.
#pragma once

#include <cstdint>

#include "job/text.h"

namespace chipplan {

// Decimal digits of v, a "-" in front when negative, spaces in front up to
// width characters.
Text formatInt(std::int64_t v, int width);

// v rounded to `decimals` places (at most 11) with at most 11 significant
// digits kept, "-" when v is below 0, spaces in front up to width.
Text formatReal(double v, int width, int decimals);

// Every space becomes the digit 0, wherever it stands.
void zeroFill(Text& text);

// A count or a type code in its field of three digits, rounded by the
// number rule where it has a fraction.
Text threeDigitField(double wholeNumber);

}  // namespace chipplan
