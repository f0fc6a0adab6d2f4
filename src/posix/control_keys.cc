/*
 * Scans a line up to its first control byte; an empty line holds none.
 */
#include "posix/control_keys.h"

#include <algorithm>

namespace chipplan {

bool holdsControlKeys(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    // As a signed char the CP866 letter 0x8F would be -113, below a space, and count as a key.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < ' ' && byte != '\t' && byte != '\n') || byte == 0x7F;
  });
}

}  // namespace chipplan
