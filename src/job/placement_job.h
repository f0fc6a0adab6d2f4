// The single aggregate that carries one placement job through the stages of
// a run. Every element access is range-checked: an index outside its array
// is a fatal stop before anything is read or written.
//
// Each field below says which stage writes it and which read it. Chips are
// numbered from 1; what index 0 holds differs from array to array, so each
// says. A stage reads only what an earlier one wrote: the order is
// runStages's (src/run/run_job.cc).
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
  // sites[0] is the base hole, sites[k] chip k, in table units.
  // Written by the chip dialogue (chipDialogue, and reviewChips' corrections)
  // or by a job file (readJobFile: the board mapping or the saved job).
  // Read by the review table and notes, saveJob, measureTravel (the chips
  // only), planShortestRoute and measureGreedyTableTravel, the table program
  // and its warnings, the plot, the sheet and the stop reasons.
  IndexedArray<SitePoint, MAX_CHIPS> sites;
  // setups[k] is chip k's type code and key flag; setups[0] stays empty for
  // the base hole and is read only as row 0 of a saved job. Written as
  // sites; read by the review table, saveJob, the table program, the plot
  // and the sheet.
  IndexedArray<ChipSetup, MAX_CHIPS> setups;
  // The table program, written by buildTableProgram: [0] the approach to the
  // base hole, [k] the move to the chip of route step k, [chipCount + 1] the
  // return. Read by saveTableProgram, printResultsReport, the plot and the
  // sheet.
  IndexedArray<Text, MAX_CHIPS + 1> programLines;
  // The points the route planners measure from. Written by measureTravel:
  // [k] a copy of sites[k]; planPoints[0] is never written and stays the
  // table's origin (0, 0), not the base hole, so the planned lengths start
  // at the origin. Read by measureTravel and planShortestRoute.
  IndexedArray<SitePoint, MAX_CHIPS> planPoints;
  // travel[i][j]: the travel distance between planPoints i and j, row and
  // column 0 the origin's, written by measureTravel. planRoute uses it up:
  // it zeroes the column of each chip it takes, so after the greedy route
  // no one may read it (measureGreedyTableTravel plans on a copy for that
  // reason).
  IndexedArray<IndexedArray<double, MAX_CHIPS>, MAX_CHIPS> travel;
  // route[step] is the chip visited at that step, 1..chipCount, written by
  // planRoute or planShortestRoute; route[0] = 0 stands for the base hole,
  // written by buildTableProgram, so that the first move, like every other,
  // starts at sites[route[step - 1]]. Read by printRoute, the table program
  // and its warnings, the plot and the sheet.
  IndexedArray<Int16, MAX_CHIPS> route;
  // How many chips: 1..chipCount index sites, setups, route and the program.
  // Written by the dialogue or a job file, read by every stage. The dialogue
  // and a saved job may leave a count below 1: the chip loops are then
  // empty, and a count below 0 stops the run at route[chipCount] in the
  // program stage (-32768 earlier, where travel's arithmetic overflows).
  Int16 chipCount = 0;
  // The planned route's length from the origin through its chips, without
  // the way back: written by planRoute or planShortestRoute (in
  // planPoints), read by printResultsReport, the plot and the sheet.
  double optimisedLength = 0;
  // The same for the chips in the order entered: written by measureTravel,
  // read as optimisedLength.
  double entryOrderLength = 0;
  // The table's travel from the base hole through the route and back; only
  // planShortestRoute plans it, and leaves it empty when it is beyond the
  // reals. Read by printResultsReport and the sheet.
  std::optional<double> tableTravelLength;
  // Beside it, the greedy route (steps 1..chipCount; [0] unused) and what it
  // would have made the table travel, written by measureGreedyTableTravel
  // when the shortest route is planned. Read by printResultsReport (the
  // length) and the sheet's facts (both).
  IndexedArray<Int16, MAX_CHIPS> greedyRoute;
  std::optional<double> greedyTableTravelLength;
};

}  // namespace chipplan
