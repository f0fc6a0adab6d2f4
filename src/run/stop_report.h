// How a stopped run tells why: the fixed line on the console, and the
// run's last line on standard error, "chipplan: " + what failed + " [code]".
// No other line of a run claims a stop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "job/fatal_stop.h"
#include "job/placement_job.h"
#include "ports/console.h"
#include "ports/diagnostics.h"
#include "run/run_job.h"

namespace chipplan {

// "Runtime error 201 at 0000:0000." and the reason's line. Nothing is
// allocated, so it serves when memory has run out; a reason longer than a
// line takes is cut.
void writeStopLines(Console& console, Diagnostics& diagnostics, int code, std::string_view reason);

// What the stop's code says: the system's text for its error number, or
// the program's own words for one of its codes.
std::string_view stopCodeText(const FatalStop& stop);

// What failed, for a stop that brought no reason of its own: the stage it
// came in (the one after the last that ended), what the code says and what
// of the job led there.
std::string stageStopReason(std::optional<RunStage> lastEnded, const FatalStop& stop, const PlacementJob& job);

}  // namespace chipplan
