// A base hole far beyond the chips, moved in before legs are counted in
// whole millionths, which would otherwise overflow.
#pragma once

#include <span>

#include "job/placement_job.h"
#include "tour/tour_costs.h"

namespace chipplan::detail {

// Beyond this the base hole is moved in; nearer, it stays where it is.
inline constexpr double FAR_BASE_HOLE = 1e4;

struct NearerBase {
  UnitPoint base;
  double shift = 0;  // what each leg to or from the base hole is longer by
};

// Takes the base hole as entered and the chips (within +-10^4); gives a base
// hole within reach of whole millionths whose legs to the chips are those of
// the entered one, each shorter by the same shift. So both have the same
// orders of least travel, and the travel differs by twice the shift.
//
// Why: moving a base hole beyond the chips' box in along an axis, or along
// both at once, shortens its leg to every chip by the same amount as long as
// that axis (or both) still decides every such leg. How far it may move is
// decided by the difference of the two axes' excesses over the box, which is
// worked out exactly: in whole millionths up to 2^100, and beyond that from
// the sign alone, since two different doubles of that size differ by more
// than 2^46, far more than any box.
NearerBase nearerBase(const SitePoint& base, std::span<const SitePoint> chips);

}  // namespace chipplan::detail
