// How the parts of a CAD placement file become the chips of a job: the
// options that say what such a file does not. Each option's value text is
// parsed here, so the command line only hands it on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "job/placement_job.h"
#include "jobfile/number_field.h"

namespace chipplan {

enum class BoardSide { TOP, BOTTOM };

// "top" or "bottom", as --side takes it.
std::string sideName(BoardSide side);

// The reader --format forces: chipplan's saved job, a header separated by
// commas, semicolons or tabs, an aligned header of blanks, the rows of a
// mount file, Allegro's placement text.
enum class PlacementFormat { JOB, CSV, ALIGNED, MOUNT, ALLEGRO };

struct FilePoint {
  NumberField x, y;
};

struct MappingOptions {
  // Globs over the whole designator; none: the designators whose class
  // letters (those before the first digit) are exactly "U".
  std::vector<std::string> chipPatterns;
  BoardSide side = BoardSide::TOP;
  // Table units per millimetre; a placement file cannot be read without.
  std::optional<double> scale;
  // Where the base hole is on the board: a part's position, or a point in
  // the file's units; neither, the file's origin.
  std::optional<std::string> baseRef;
  std::optional<FilePoint> baseAt;
  // Where the base hole sits on the table, in table units.
  SitePoint baseHole;
  // The board as it lies on the table: degrees counterclockwise about the
  // base hole, 0, 90, 180 or 270.
  int rotation = 0;
  // The file wrote bottom parts' X already negated: taken as it stands.
  bool bottomXNegated = false;
  bool skipUnplaceable = false;
  // A panel of copies: a designator may stand more than once, each a part
  // of its own, the later ones named "@2", "@3", ... (see panelName).
  bool panel = false;
  // Copies of the selected parts, `repeat` across by `repeat` up, stepped
  // by `pitch` in table units from the first; both or neither.
  std::optional<std::pair<int, int>> repeat;
  std::optional<SitePoint> pitch;
  // Found by the file's content when not given.
  std::optional<PlacementFormat> format;
  // The layout of a file without a header, in the words of --columns
  // ("ref", "x", ..., "-" for a column to skip).
  std::vector<std::string> columns;
  // The unit of X and Y where the file states none.
  std::optional<LengthUnit> units;
  // The options given, as "--name", in the order given.
  std::vector<std::string> given;
};

// Sets the option `name` (without "--") from its value text; gives the
// usage error's text (without "chipplan: ") when the value is wrong.
std::optional<std::string> setMappingOption(MappingOptions& options, std::string_view name, std::string_view value);
// Adds the option `name` (without "--") to those given: also a file of the
// mapping, such as the type codes, that the command line takes itself.
void noteMappingOption(MappingOptions& options, std::string_view name);

// What the options given together contradict, as a usage error's text.
std::optional<std::string> mappingOptionsError(const MappingOptions& options);

// The name of a part's n-th occurrence (from 1) on a panel: U1, U1@2, ...
std::string panelName(std::string_view designator, long occurrence);

// The designator and occurrence a panel name stands for: "H1@2" is the
// second H1; any other name its own first.
std::pair<std::string_view, long> panelPart(std::string_view name);

// Whether the designator is a chip by the options' patterns.
bool isChip(const MappingOptions& options, std::string_view designator);

}  // namespace chipplan
