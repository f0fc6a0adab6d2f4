// The moment a run records, as seconds since 1970-01-01 00:00 UTC.
#pragma once

#include <cstdint>
#include <string>

namespace chipplan {

struct RunTime {
  std::int64_t seconds = 0;
  // Set, and seconds 0, when SOURCE_DATE_EPOCH holds no plain decimal count
  // of seconds: the usage error's text.
  std::string error;
};

// SOURCE_DATE_EPOCH when it is set, so that a run's records can be made
// again byte for byte, else the system clock.
RunTime runTime();

}  // namespace chipplan
