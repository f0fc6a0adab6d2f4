// The board on the table: a CAD file's parts become the job's chips.
//
// Positions are taken as the file gives them, X right and Y up, in
// millimetres. A bottom part is seen with the board turned over about the
// vertical line through the base position: x becomes 2 x_base - x, y stays,
// the angle becomes 180° - angle (a file that wrote bottom X negated keeps
// its X). A chip's table position is then
//   base hole + scale * rotate(position - base position)
// rounded to six decimals, and --rotate turns its angle too. The table
// places a chip key up (0°) or key down (180°) only, within
// KEY_ANGLE_TOLERANCE.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/placement_job.h"
#include "jobfile/job_file_report.h"
#include "jobfile/mapping_options.h"
#include "jobfile/placement_file.h"
#include "jobfile/type_codes.h"

namespace chipplan {

// Degrees either side of 0° and 180°; CAD tools write angles as reals, so
// a part meant at 180° may be written 179.99.
inline constexpr double KEY_ANGLE_TOLERANCE = 0.1;

struct BoardFrame {
  SitePoint base;  // millimetres, on the board
  double scale = 1;
  int rotation = 0;
  SitePoint baseHole;  // table units
  BoardSide side = BoardSide::TOP;
  bool bottomXNegated = false;
};

struct TablePlace {
  SitePoint at;
  double angle = 0;  // degrees, 0 <= angle < 360
};

// Where a part at `at` (millimetres) with `angle` lies on the table.
TablePlace tablePlace(const BoardFrame& frame, SitePoint at, double angle);

// 0 for key up, 1 for key down, nothing for an angle between.
std::optional<double> keyFlagAt(double angle);

// The frame of the options, with the base position found in the file.
BoardFrame frameOf(const MappingOptions& options, std::optional<SitePoint> base);

// What becomes of one part on the table: where it lands, its key and type
// code, and why it has no code or cannot be placed (empty when it has and
// can); whether it lands on the table is judged only where `placed`, with
// a scale and a base position known.
struct PartOnTable {
  TablePlace place;
  std::optional<double> keyFlag, typeCode;
  std::string noTypeCode, unplaceable;
};
PartOnTable partOnTable(const BoardFrame& frame, const PlacedPart& part, const TypeCodes* types,
                        std::string_view typesName, bool placed);

// A chip that the table can place, from its row of the file.
struct MappedChip {
  std::string designator;
  SitePoint at;  // table units
  ChipSetup setup;
};

// A whole board: the base hole and every chip selected, for a split into
// jobs; a saved job's chips have no designator.
struct WholeBoard {
  SitePoint baseHole;
  std::vector<MappedChip> chips;
};
inline constexpr std::size_t MAX_BOARD_CHIPS = PlacementFile::MAX_KEPT_CHIPS;

// Fills the job's count, base hole and chips from the file's chips, or adds
// the problems that keep it from being run; `types` is null without
// --types. Notes say what was left out.
void placeChips(const PlacementFile& file, const MappingOptions& options, const TypeCodes* types,
                std::string_view typesName, JobFileReport& report, PlacementJob& job);
// The same for a whole board, of up to MAX_BOARD_CHIPS chips.
void placeBoard(const PlacementFile& file, const MappingOptions& options, const TypeCodes* types,
                std::string_view typesName, JobFileReport& report, WholeBoard& board);

}  // namespace chipplan
