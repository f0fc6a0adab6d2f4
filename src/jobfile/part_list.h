// The parts of a placement file as the mapping options see them, one line
// a part: what an operator looks at first on a new board, to choose
// --chips, --base-ref and --types.
#pragma once

#include <string>
#include <vector>

#include "jobfile/job_file_report.h"
#include "jobfile/mapping_options.h"
#include "ports/input_file.h"

namespace chipplan {

// Reads the file and gives a header line and one tab-separated line a part:
// designator, value, package, side, the file's X and Y in millimetres and
// its rotation, the table's X, Y and key (empty without --scale or a base
// position, and for the other side), and "yes" where the part is a chip
// that the table can place, or why not. `typesFile` is the file that
// --types names, null without it. The lines come only when the report has
// no problem; a part that cannot be placed is none.
JobFileReport listParts(InputFile& file, const MappingOptions& options, InputFile* typesFile,
                        std::vector<std::string>& lines);

}  // namespace chipplan
