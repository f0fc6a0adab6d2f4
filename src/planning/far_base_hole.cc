/*
 * Boxes in the chips, splits how far the base hole lies outside that box into a part kept and a
 * part dropped, and returns the dropped part as the shift.
 */
#include "planning/far_base_hole.h"

#include <algorithm>
#include <cmath>

namespace chipplan::detail {

NearerBase nearerBase(const SitePoint& base, std::span<const SitePoint> chips) {
  // Without chips there is no chips[0] to start the box from; in both cases the shift stays 0.
  if (chips.empty() || (std::fabs(base.x) <= FAR_BASE_HOLE && std::fabs(base.y) <= FAR_BASE_HOLE)) return {base};
  SitePoint low = chips[0];
  SitePoint high = chips[0];
  for (const SitePoint& chip : chips) {
    low = {std::min(low.x, chip.x), std::min(low.y, chip.y)};
    high = {std::max(high.x, chip.x), std::max(high.y, chip.y)};
  }
  const auto excess = [](double v, double lo, double hi) { return v > hi ? v - hi : v < lo ? lo - v : 0.0; };
  double excessX = excess(base.x, low.x, high.x);
  double excessY = excess(base.y, low.y, high.y);
  // Taking the same amount off both axes lowers the larger of the two distances to a chip by
  // exactly that amount.
  const double both = std::min(excessX, excessY);
  excessX -= both;
  excessY -= both;
  // Once an axis's excess reaches the other axis's width, it alone decides.
  const double keptX = std::min(excessX, high.y - low.y);
  const double keptY = std::min(excessY, high.x - low.x);
  const auto place = [](double v, double lo, double hi, double kept) {
    return v > hi ? hi + kept : v < lo ? lo - kept : v;
  };
  // With chips spanning 0 to 100 in x and 0 to 50 in y, a base hole at (20000, 30) has excess
  // 19900 in x, keeps 50 and lands at (150, 30) with shift 19850.
  return {{place(base.x, low.x, high.x, keptX), place(base.y, low.y, high.y, keptY)},
          both + (excessX - keptX) + (excessY - keptY)};
}

}  // namespace chipplan::detail
