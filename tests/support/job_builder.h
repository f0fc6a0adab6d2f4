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

}  // namespace chipplan::support
