// What the command line may change about a run; without options a run is
// the plain dialogue, the greedy route and qorv.bmp.
#pragma once

#include <optional>
#include <string>

#include "jobfile/mapping_options.h"
#include "text/terminal_charset.h"

namespace chipplan {

enum class RouteChoice { GREEDY, SHORTEST };

struct RunOptions {
  RouteChoice route = RouteChoice::GREEDY;
  // Where the table program is also written, if anywhere.
  std::optional<std::string> programFile;
  // Where the picture goes instead of qorv.bmp.
  std::optional<std::string> snapshotFile;
  // The job from this file instead of the dialogue's questions; `mapping`
  // places a CAD tool's placement file on the table.
  std::optional<std::string> jobFile;
  MappingOptions mapping;
  // Where the job is saved when the review ends.
  std::optional<std::string> saveJobFile;
  // Where the job sheet is written, if anywhere.
  std::optional<std::string> sheetFile;
  // The console's output whatever it goes to; without it the terminal's
  // locale decides, and a pipe or file gets CP866.
  std::optional<TerminalCharset> charset;
  // A program with warnings stops the run instead of being saved.
  bool strict = false;
};

}  // namespace chipplan
