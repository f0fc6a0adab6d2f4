// The table runs every byte of its program, and the lines keep their fixed
// form: the approach counts from the table's zero point with "+" signs, the
// return line always with "-", and three digits for a count. A job whose
// base hole or chips break what that form assumes gets a program the table
// cannot run as meant; these are the lines that say where.
#pragma once

#include <string>
#include <vector>

#include "job/placement_job.h"

namespace chipplan {

struct ProgramWarning {
  int line = 0;      // counted from 1, in the order the report prints the lines
  std::string kind;  // "approach", "chip 3", "return"
  std::string what;
  std::string russian;  // what, in the operator's words (UTF-8), for the job sheet

  // "chipplan: warning: program line 1 (approach): " + what, for standard error.
  std::string message() const;
};

// One warning per fault; empty for a program the table runs as meant.
std::vector<ProgramWarning> programWarnings(const PlacementJob& job);

}  // namespace chipplan
