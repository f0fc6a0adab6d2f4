// A line read from a terminal without the line editor holds what the keys
// sent: an arrow key's escape sequence among the digits would read as a
// blank and split the number in two. Such a line is asked again whole.
#pragma once

#include <string_view>

#include "text/cp866.h"

namespace chipplan {

// The line, a line of its own, before the prompt is written again.
inline constexpr std::string_view CONTROL_KEYS_LINE = "Клавиши управления в ответе не действуют. Повторите ввод."_cp866;

// True when `line` holds a control byte other than a tab or its line end.
bool holdsControlKeys(std::string_view line);

}  // namespace chipplan
