// Where the run explains itself beside the console: lines for the user, such
// as what a job file left out or why it cannot be run. The console's own
// bytes stay as they are.
#pragma once

#include <string_view>

namespace chipplan {

class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  // One line, given without its line end. Nothing can report a failure to
  // show it, so there is none.
  virtual void line(std::string_view text) = 0;
};

}  // namespace chipplan
