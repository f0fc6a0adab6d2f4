// The smallest magnitude a real holds: typed magnitudes below it read as 0.
#pragma once

namespace chipplan::support {

inline constexpr double REAL_MIN = 0x1p-128;

}  // namespace chipplan::support
