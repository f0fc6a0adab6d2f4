// The lines a run gives the Diagnostics port, kept in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ports/diagnostics.h"

namespace chipplan::support {

class RecordingDiagnostics : public Diagnostics {
 public:
  void line(std::string_view text) override { lines.emplace_back(text); }

  std::vector<std::string> lines;
};

}  // namespace chipplan::support
