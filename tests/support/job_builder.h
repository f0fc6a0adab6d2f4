// Jobs for tests: chips placed directly, as the dialogue would leave them.
#pragma once

#include <initializer_list>

#include "job/placement_job.h"

namespace chipplan::support {

struct ChipAt {
  double x, y, typeCode = 0, keyFlag = 0;
};

inline PlacementJob jobWithChips(std::initializer_list<ChipAt> chips, SitePoint baseHole = {}) {
  PlacementJob job;
  job.sites[0] = baseHole;
  Int16 k = 0;
  for (const ChipAt& chip : chips) {
    ++k;
    job.sites[k] = {chip.x, chip.y};
    job.setups[k] = {chip.typeCode, chip.keyFlag};
  }
  job.chipCount = k;
  return job;
}

// Base hole (35, 16), chip 1 at (200, 10) with code 12 key up, chip 2 at
// (40, 30) with code 345 key down; the route visits chip 2 first.
inline PlacementJob twoChipsVisitedOutOfOrder() {
  PlacementJob job = jobWithChips({{200, 10, 12, 0}, {40, 30, 345, 1}}, {35, 16});
  job.route[1] = 2;
  job.route[2] = 1;
  return job;
}

}  // namespace chipplan::support
