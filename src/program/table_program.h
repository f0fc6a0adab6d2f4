// The table program encoder: the command lines the coordinate table runs.
#pragma once

#include "job/placement_job.h"

namespace chipplan {

// Size of one count in the chip and return lines, and the modulus of every
// remainder.
inline constexpr double STEP_UNIT = 7;
// Size of one count in the approach line only.
inline constexpr double APPROACH_COUNT_UNIT = 4.375;

// One axis move: the whole count of units, zero-filled to three places,
// then the remainder in units of 7.
Text displacementText(double value, double countUnit);

// "-" for a negative difference, "+" otherwise.
std::string_view directionSign(double difference);

// Writes the table program: the approach line to the base hole, one line per
// route step, and the return line to the base hole.
void buildTableProgram(PlacementJob& job);

}  // namespace chipplan
