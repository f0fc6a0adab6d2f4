// The route plot: the stage that enters graphics mode and draws the job.
#pragma once

#include "job/placement_job.h"
#include "ports/console.h"
#include "ports/external_program.h"
#include "ports/graphics_screen.h"

namespace chipplan {

// Enters graphics mode and draws the axes, the chips with their key marks,
// the table program, the route and both lengths. Returns false, after
// writing the graphics error line, when graphics mode cannot be entered.
bool drawRoutePlot(const PlacementJob& job, GraphicsScreen& screen, ExternalProgram& programs, Console& console);

}  // namespace chipplan
