// Text for the job sheet's HTML: escaped and always valid UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace chipplan {

// The text with &, <, >, " and ' as character references, so it may stand
// in an element or in a quoted attribute. A byte that starts no valid UTF-8
// sequence, and a control character other than tab and line end, becomes
// U+FFFD: a file name is bytes, and the page must stay valid.
std::string htmlEscaped(std::string_view utf8);

// A moment in seconds since 1970-01-01 00:00 UTC in ISO 8601, for example
// "2026-12-25T13:41:29Z".
std::string isoUtcTime(std::int64_t secondsSinceEpoch);

}  // namespace chipplan
