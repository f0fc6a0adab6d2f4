// The single aggregate that carries one placement job through the stages of
// a run. Every element access is range-checked: an index outside its array
// is a fatal stop before anything is read or written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "job/checked_int.h"
#include "job/fatal_stop.h"
#include "job/table_limits.h"
#include "job/text.h"

namespace chipplan {

struct SitePoint {
  double x = 0;
  double y = 0;
};

struct ChipSetup {
  double typeCode = 0;
  double keyFlag = 0;
};

// An array indexed 0..LAST whose every access checks the index.
template <typename T, int LAST>
class IndexedArray {
 public:
  T& operator[](int index) { return items_[checked(index)]; }
  const T& operator[](int index) const { return items_[checked(index)]; }

 private:
  static std::size_t checked(int index) {
    if (index < 0 || index > LAST) fatalStop(RANGE_ERROR);
    return static_cast<std::size_t>(index);
  }
  std::array<T, LAST + 1> items_{};
};

struct PlacementJob {
  IndexedArray<SitePoint, MAX_CHIPS> sites;
  IndexedArray<ChipSetup, MAX_CHIPS> setups;
  IndexedArray<Text, MAX_CHIPS + 1> programLines;
  IndexedArray<SitePoint, MAX_CHIPS> planPoints;
  IndexedArray<IndexedArray<double, MAX_CHIPS>, MAX_CHIPS> travel;
  IndexedArray<Int16, MAX_CHIPS> route;
  Int16 chipCount = 0;
  double optimisedLength = 0;
  double entryOrderLength = 0;
  // The table's travel from the base hole through the route and back; only
  // the shortest route plans it.
  std::optional<double> tableTravelLength;
  // Beside it, the greedy route (steps 1..chipCount) and what it would have
  // made the table travel.
  IndexedArray<Int16, MAX_CHIPS> greedyRoute;
  std::optional<double> greedyTableTravelLength;
};

}  // namespace chipplan
