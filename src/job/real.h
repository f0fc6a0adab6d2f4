// The job's real numbers: doubles, limited to the range that the console
// accepts, with no negative zero.
#pragma once

#include <cmath>

#include "job/fatal_stop.h"

namespace chipplan {

// (2 - 2^-39) * 2^126, the largest magnitude a real may hold.
inline constexpr double REAL_MAX = 0x1.fffffffffep+126;

// A zero that a platform operation gave with a minus sign becomes plain 0.
constexpr double plainZero(double v) { return v == 0 ? 0.0 : v; }

// A real arithmetic result must stay inside the real range.
inline double checkedReal(double v) {
  if (!(std::fabs(v) <= REAL_MAX)) fatalStop(REAL_OVERFLOW);
  return plainZero(v);
}

// The whole part of a real, the fraction dropped toward zero.
inline double wholePart(double v) { return plainZero(std::trunc(v)); }

}  // namespace chipplan
