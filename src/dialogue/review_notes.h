// At a terminal, under the review table: what of the job already tells that
// the table program will move the table wrong, while the operator can still
// correct it. The program's own warnings follow once it is built.
#pragma once

#include <cstddef>
#include <string>

#include "job/placement_job.h"

namespace chipplan {

// A line for each negative coordinate of the base hole, one for each chip
// left of or below it, whose return line, should it come last, moves the
// table away from the base hole, and one for each type code with a
// fraction, which the program line holds rounded; broken between words to
// `width` (0: not at all).
std::string reviewNotes(const PlacementJob& job, std::size_t width);

}  // namespace chipplan
