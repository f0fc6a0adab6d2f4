// At a terminal, under the review table: what of the job already tells that
// the table program will move the table wrong, while the operator can still
// correct it. The program's own warnings follow once it is built.
#pragma once

#include "job/placement_job.h"
#include "ports/console.h"

namespace chipplan {

// A line for each negative coordinate of the base hole, and one for each
// chip left of or below it, whose return line, should it come last, moves
// the table away from the base hole; broken between words to the window's
// width.
void writeReviewNotes(const PlacementJob& job, Console& out);

}  // namespace chipplan
