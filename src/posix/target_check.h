// Whether a file could be written where a name points, asked before the
// run has anything to write: a missing directory, a directory in the
// file's place, a file or directory without write permission.
#pragma once

#include <string_view>

#include "posix/replaced_file.h"

namespace chipplan {

// 0, or the error number that writing the file would most likely meet.
// Nothing is opened or created; the rule is the one the file is written by.
int targetProblem(std::string_view path, TargetRule rule);

}  // namespace chipplan
