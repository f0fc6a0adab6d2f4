// The chip dialogue: the stage that collects and corrects the job's chips.
#pragma once

#include "dialogue/console_reader.h"
#include "job/placement_job.h"

namespace chipplan {

// Asks for the chip count, the base hole and every chip, then shows the
// review table and re-enters single chips until the operator answers 0.
void chipDialogue(PlacementJob& job, ConsoleReader& reader);

// The review alone, for a job that came from a file: the table, and single
// chips re-entered until the operator answers 0.
void reviewChips(PlacementJob& job, ConsoleReader& reader);

}  // namespace chipplan
