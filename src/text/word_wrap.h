// Lines of text broken to fit a terminal's width, between words where the
// line has room for one: a terminal that wraps by itself cuts words in two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chipplan {

// `text` (CP866, one character a byte, lines ended by '\n') with each line
// longer than `width` broken at its last blank that fits, the blank
// dropped. A word longer than the width is cut where the width ends. A
// width of 0 leaves the text as it is.
std::string wrappedAtWords(std::string_view text, std::size_t width);

}  // namespace chipplan
