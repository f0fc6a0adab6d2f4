// The review table, the job as the operator checks it before it is planned.
// A script gets it as it always was. At a terminal it also shows the base
// hole's row, as chip number 0 corrects it, and a window too short for a
// chip a row gets the chips several to a row, so the question stays in view.
#pragma once

#include <string>

#include "job/placement_job.h"
#include "ports/console.h"

namespace chipplan {

struct ReviewLayout {
  bool atTerminal = false;
  Console::WindowSize window{};
  // What goes below the table before the operator answers: the notes, the
  // question and the answer's row.
  int rowsBelow = 0;
};

std::string reviewTable(const PlacementJob& job, const ReviewLayout& layout = {});

}  // namespace chipplan
