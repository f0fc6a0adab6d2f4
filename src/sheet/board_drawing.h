// The board of a job as an inline SVG drawing, in table coordinates.
#pragma once

#include <span>
#include <string>

#include "job/placement_job.h"

namespace chipplan {

// Axes with a scale, the base hole, every chip as a box with its number, key
// mark and type code, the approach from the table's zero point, and the route
// as numbered arrows from the base hole through the chips and back. The
// chips of otherRoute, in their visiting order, are drawn faintly as a
// second route to compare with. Coordinates are the job's reals, exactly;
// the y axis is turned upwards once for the whole drawing.
std::string drawBoard(const PlacementJob& job, std::span<const Int16> otherRoute = {});

}  // namespace chipplan
