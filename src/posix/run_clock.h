// The moment a run records, as seconds since 1970-01-01 00:00 UTC.
#pragma once

#include <cstdint>
#include <optional>

namespace chipplan {

// SOURCE_DATE_EPOCH when it is set, so that a run's records can be made
// again byte for byte, else the system clock. Empty when the variable is set
// but holds no plain decimal count of seconds.
std::optional<std::int64_t> runTime();

}  // namespace chipplan
