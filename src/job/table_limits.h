// What the coordinate table takes. Every check of a job and every text that
// names a limit uses these, so the two cannot tell different stories.
#pragma once

namespace chipplan {

// Chips of one job, the base hole not counted.
inline constexpr int MAX_CHIPS = 30;

// A chip lies at 0..TABLE_RANGE on either axis.
inline constexpr int TABLE_RANGE = 250;

constexpr bool onTable(double v) { return v >= 0 && v <= TABLE_RANGE; }

}  // namespace chipplan
