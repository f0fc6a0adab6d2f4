// The route plot: the stage that draws the job in graphics mode.
#pragma once

#include "job/placement_job.h"
#include "ports/graphics_screen.h"

namespace chipplan {

// Draws on the open screen the axes, the chips with their key marks, the
// table program, the route and both lengths.
void drawRoutePlot(const PlacementJob& job, GraphicsScreen& screen);

}  // namespace chipplan
