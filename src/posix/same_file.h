// Whether two names of the run's outputs lead to one file, so that one
// output would overwrite the other: the same path written two ways, a link
// to the other's file, or the other file itself.
#pragma once

#include <string_view>

namespace chipplan {

// Files that exist are the same when they are one inode; names not yet
// there, when their directories are one and the names equal.
bool namesSameFile(std::string_view a, std::string_view b);

}  // namespace chipplan
