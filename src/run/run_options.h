// What the command line may change about a run; without options a run is
// the plain dialogue, the greedy route and qorv.bmp.
#pragma once

#include <optional>
#include <string>

#include "jobfile/mapping_options.h"
#include "run/run_files.h"
#include "text/terminal_charset.h"

namespace chipplan {

enum class RouteChoice { GREEDY, SHORTEST };

struct RunOptions {
  RouteChoice route = RouteChoice::GREEDY;
  // The paths the options give for the run's files; a file without one is
  // not read or written, or has the program's own name.
  PerRunFile<std::optional<std::string>> files;
  // How a CAD tool's placement file named by the job's option is placed on
  // the table.
  MappingOptions mapping;
  // The console's output whatever it goes to; without it the terminal's
  // locale decides, and a pipe or file gets CP866.
  std::optional<TerminalCharset> charset;
  // A program with warnings stops the run instead of being saved.
  bool strict = false;
  // List the job file's parts instead of planning.
  bool listParts = false;
  // Whether the command line held anything at all: a run without it stays
  // exactly the plain run.
  bool given = false;

  bool names(RunFile file) const { return files[file].has_value(); }
  // The path of the file, or the program's own name for it.
  std::string pathOf(RunFile file) const { return files[file].value_or(std::string(runFileRow(file).ownName)); }
};

}  // namespace chipplan
