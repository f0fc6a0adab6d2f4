// What of a line on standard error a terminal shows as it is. A file's text
// there (a designator, a value, a file name) may hold bytes that a terminal
// acts on instead: an escape sequence that clears the screen or sets the
// window title. Those are written \xHH, as the dialogue's stop lines write
// what was typed; printable UTF-8 passes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chipplan {

// The length of the start of `text` that passes as it is: printable ASCII
// and whole UTF-8 characters other than the C1 controls. It stops at a C0
// control, DEL, a C1 control or a byte that is not valid UTF-8 (an overlong
// form, a surrogate, a character beyond U+10FFFF, a cut sequence).
std::size_t shownAsItIs(std::string_view text);

// "\xHH" for one byte that does not pass, in lower-case hex.
std::string_view escapedByte(unsigned char byte, char (&room)[4]);

// The whole text with every byte that does not pass escaped.
std::string terminalSafe(std::string_view text);

}  // namespace chipplan
