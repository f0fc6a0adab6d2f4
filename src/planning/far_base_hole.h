// A base hole far beyond the chips, moved in before legs are counted in
// whole millionths, which would otherwise overflow.
#pragma once

#include <span>

#include "job/placement_job.h"

namespace chipplan::detail {

// Beyond this the base hole is moved in; nearer, it stays exact.
inline constexpr double FAR_BASE_HOLE = 1e4;

struct NearerBase {
  SitePoint base;
  double shift = 0;  // what each leg to or from the base hole is longer by
};

// Moving a far base hole in along an axis, or along both at once, shortens
// its leg to every chip by the same amount, as long as that axis still
// decides every such leg. So the order of least travel is that of the
// nearer base hole, and the travel longer by twice the amount.
NearerBase nearerBase(const SitePoint& base, std::span<const SitePoint> chips);

}  // namespace chipplan::detail
