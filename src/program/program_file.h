// The table program saved to a file of the operator's choice, for the table
// to load without a console transcript around it.
#pragma once

#include <string_view>

#include "job/placement_job.h"
#include "ports/output_file.h"

namespace chipplan {

// Writes program lines 0..N+1 to `name`, code page 866 bytes, each ended by a
// line feed: the same bytes as the console shows.
void saveTableProgram(const PlacementJob& job, OutputFile& file, std::string_view name);

}  // namespace chipplan
