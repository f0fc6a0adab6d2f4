/*
 * Maps the parts of a placement file to table positions, key flags and type codes. Both placeChips
 * and placeBoard run mapChips, which sends each part of each panel copy through partOnTable, and
 * that in turn uses tablePlace and keyFlagAt. Problems are gathered in the shared report instead
 * of ending the work at the first one. The job or board is written only after the count has been
 * checked and the report is still ok, so a failed mapping leaves it as it was.
 */
#include "jobfile/board_mapping.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "job/real.h"
#include "jobfile/number_field.h"
#include "text/round_trip_text.h"

namespace chipplan {

namespace {

// The six decimals of the solver's exact unit, halves away from zero.
double roundedToMillionths(double v) { return plainZero(std::round(v * 1e6) / 1e6); }

// Swaps and negates coordinates instead of using sine and cosine, so a quarter turn adds no
// rounding error: (3, 1) turned by 90 gives (-1, 3). A rotation other than 90, 180 or 270 leaves
// the point as it is.
SitePoint turned(SitePoint d, int rotation) {
  switch (rotation) {
    case 90: return {-d.y, d.x};
    case 180: return {-d.x, -d.y};
    case 270: return {d.y, -d.x};
    default: return d;
  }
}

// fmod keeps the sign of its input, so -90 stays -90 and needs the 360 added to become 270; -360
// gives a negative zero, which plainZero clears.
double normalAngle(double angle) {
  const double a = std::fmod(angle, 360);
  return plainZero(a < 0 ? a + 360 : a);
}

}  // namespace

// A missing base or scale becomes (0, 0) or 1, so that angles and type codes can still be checked;
// positions from such a frame mean nothing and must not be judged.
BoardFrame frameOf(const MappingOptions& options, std::optional<SitePoint> base) {
  return {base.value_or(SitePoint{}), options.scale.value_or(1), options.rotation, options.baseHole, options.side,
          options.bottomXNegated};
}

// The order matters: mirror on the board, turn about the base, scale, then shift to the base hole.
// With base (10, 5), scale 2, rotation 90 and base hole (100, 100), a bottom part at (13, 6) with
// angle 30 mirrors to x 7 and angle 150. Its offset (-3, 1) turns to (-1, -3), so it lands at (98,
// 94) with angle 240.
TablePlace tablePlace(const BoardFrame& frame, SitePoint at, double angle) {
  if (frame.side == BoardSide::BOTTOM) {
    if (!frame.bottomXNegated) at.x = 2 * frame.base.x - at.x;
    angle = 180 - angle;
  }
  const SitePoint d = turned({at.x - frame.base.x, at.y - frame.base.y}, frame.rotation);
  return {{roundedToMillionths(frame.baseHole.x + frame.scale * d.x),
           roundedToMillionths(frame.baseHole.y + frame.scale * d.y)},
          normalAngle(angle + frame.rotation)};
}

// Key up needs a test at both ends because the angle wraps: 0.05 passes the first and 359.95, or
// -0.05, the second.
std::optional<double> keyFlagAt(double angle) {
  const double a = normalAngle(angle);
  if (a <= KEY_ANGLE_TOLERANCE || a >= 360 - KEY_ANGLE_TOLERANCE) return 0.0;
  if (std::fabs(a - 180) <= KEY_ANGLE_TOLERANCE) return 1.0;
  return std::nullopt;
}

namespace {

// A part with a problem never reaches chips but still counts in selected, so limits are checked
// against selected.
struct MappedChips {
  std::vector<MappedChip> chips;
  // The chips --chips selects and --skip-unplaceable leaves in, counted
  // also past those the file's reader keeps.
  std::size_t selected = 0;
};

// Every chip of the file placed on the table, in the file's order, with
// the problems and notes of the mapping, before any limit of the table's
// count: what a job of up to MAX_CHIPS takes, and what a split shares out.
MappedChips mapChips(const PlacementFile& file, const MappingOptions& options, const TypeCodes* types,
                     std::string_view typesName, JobFileReport& report) {
  const std::string& name = file.fileName();
  // Mapping goes on without a scale or base, so one run can also report the problems of the single
  // parts.
  if (!options.scale)
    report.problem(name, 0, "a placement file needs --scale=UNITS_PER_MM (table units per millimetre)");
  const auto base = file.basePosition();
  if (!base) report.problem(name, 0, "base designator '" + *options.baseRef + "' not found (--base-ref)");
  const std::size_t leftOut = file.notChips() + file.otherSide();
  if (leftOut > 0) {
    std::string what = "left out " + std::to_string(leftOut) + (leftOut == 1 ? " part: " : " parts: ");
    if (file.notChips() > 0) what += std::to_string(file.notChips()) + " that --chips does not select";
    if (file.notChips() > 0 && file.otherSide() > 0) what += ", ";
    const BoardSide other = options.side == BoardSide::TOP ? BoardSide::BOTTOM : BoardSide::TOP;
    if (file.otherSide() > 0) what += std::to_string(file.otherSide()) + " on the " + sideName(other) + " side";
    report.note(name, 0, what);
  }
  const auto sideByName = file.sideByName();
  if (file.chipsFound() == 0 && sideByName && *sideByName != options.side)
    report.problem(name, 0,
                   "the parts of a " + std::string(sideByName == BoardSide::TOP ? ".mnt" : ".mnb") + " file are " +
                       sideName(*sideByName) + " parts: place them with --side=" + sideName(*sideByName));
  else if (file.chipsFound() == 0 && !file.headerMisread())
    report.problem(name, 0,
                   "no part of the " + sideName(options.side) + " side is a chip by --chips" +
                       (options.chipPatterns.empty() ? " (by default U and a number, such as U1)" : ""));

  MappedChips mapped;
  std::size_t skipped = 0;
  std::unordered_map<std::string_view, long> firstLines;
  // Each designator's occurrences in the file, and the name each part takes.
  std::unordered_map<std::string_view, long> occurrences;
  // Points at the file's parts instead of copying them, so they must stay in place until the
  // copies below are done.
  std::vector<std::pair<const PlacedPart*, long>> parts;
  for (const PlacedPart& part : file.chips()) {
    // Counts rejected duplicates too. The totals must be complete before the copies are named,
    // hence a loop of its own.
    const long occurrence = ++occurrences[part.designator];
    // Two chips in one place would be placed twice; a panel holds copies.
    const auto [first, isNew] = firstLines.emplace(part.designator, part.line);
    if (!isNew && !options.panel) {
      report.problem(name, part.line,
                     part.designator + " is listed twice (first on line " + std::to_string(first->second) + ")");
      continue;
    }
    parts.emplace_back(&part, occurrence);
  }
  const auto [across, up] = options.repeat.value_or(std::pair(1, 1));
  const SitePoint pitch = options.pitch.value_or(SitePoint{});
  for (int copy = 0; copy < across * up; ++copy) {
    // Copies row by row, each a board of its own whose base hole is stepped by the pitch.
    BoardFrame frame = frameOf(options, base);
    const int column = copy % across, row = copy / across;
    // The pitch is added in table units, after scale and rotation have had their say. With 3
    // across, copy 4 is column 1, row 1.
    frame.baseHole.x += column * pitch.x;
    frame.baseHole.y += row * pitch.y;
    for (const auto& [part, occurrence] : parts) {
      // Numbers run on across copies so that none repeats: for a designator found twice in the
      // file, the second one in copy 1 gets 1 * 2 + 2 = 4.
      const std::string designator = panelName(part->designator, copy * occurrences[part->designator] + occurrence);
      PlacedPart named = *part;
      named.designator = designator;
      const PartOnTable table = partOnTable(frame, named, types, typesName, options.scale && base);
      // A type code does not depend on the copy, so its lack is reported once; where a part lands
      // does, so that is reported for each copy.
      if (!table.noTypeCode.empty() && copy == 0) report.problem(name, part->line, designator + " " + table.noTypeCode);
      const std::string& unplaceable = table.unplaceable;
      if (!unplaceable.empty() && options.skipUnplaceable) {
        report.note(name, part->line, unplaceable + "; left out (--skip-unplaceable)");
        ++skipped;
      } else if (!unplaceable.empty()) {
        report.problem(name, part->line, unplaceable);
      } else if (table.typeCode) {
        // The key flag is present here, since partOnTable fills unplaceable whenever it is
        // missing.
        mapped.chips.push_back({designator, table.place.at, {*table.typeCode, *table.keyFlag}});
      }
    }
  }
  // Starts from the chips found, not those kept: 40 found on a 2 by 1 panel with 3 skipped give
  // 77.
  mapped.selected = file.chipsFound() * static_cast<std::size_t>(across * up) - skipped;
  return mapped;
}

}  // namespace

// A type table replaces the part's own code, even when no rule matches. The rule's rotation is
// added before the mapping, so a bottom part has it mirrored as well: 90 with a rule of 90 is 180,
// key down on top, but 180 - 180 = 0, key up, on the bottom.
PartOnTable partOnTable(const BoardFrame& frame, const PlacedPart& part, const TypeCodes* types,
                        std::string_view typesName, bool placed) {
  PartOnTable result;
  result.typeCode = part.typeCode;
  double offset = 0;
  if (types != nullptr) {
    const TypeRule* rule = typeRuleFor(*types, part.value, part.package);
    result.typeCode = rule ? std::optional(rule->code) : std::nullopt;
    offset = rule ? rule->rotation : 0;
    if (!rule)
      result.noTypeCode = "has no type code: no line of " + std::string(typesName) + " matches its value '" +
                          part.value + "' or package '" + part.package + "'";
  } else if (!result.typeCode) {
    result.noTypeCode = "has no type code: give --types=FILE, or a Code column";
  }
  result.place = tablePlace(frame, part.at, part.angle + offset);
  result.keyFlag = keyFlagAt(result.place.angle);
  const TablePlace& place = result.place;
  // The angle is judged first, so a part that is also off the table gets only the angle message.
  if (!result.keyFlag) {
    result.unplaceable =
        part.designator + " at " + roundTripText(place.angle) + "° cannot be placed key up or key down";
  } else if (placed && !(onTable(place.at.x) && onTable(place.at.y))) {
    result.unplaceable = part.designator + " lands at (" + roundTripText(place.at.x) + ", " +
                         roundTripText(place.at.y) + ") on the table, outside 0.." + std::to_string(TABLE_RANGE) +
                         " (move it with --base-hole or --base-at, or check --scale and --rotate)";
  }
  return result;
}

void placeChips(const PlacementFile& file, const MappingOptions& options, const TypeCodes* types,
                std::string_view typesName, JobFileReport& report, PlacementJob& job) {
  const MappedChips mapped = mapChips(file, options, types, typesName, report);
  const std::size_t count = mapped.selected;
  const auto& chips = mapped.chips;
  const std::string& name = file.fileName();
  // Past the chips kept, the rest are only counted: which of them could be
  // left out as unplaceable is unknown.
  if (options.skipUnplaceable && file.chipsFound() > PlacementFile::MAX_KEPT_CHIPS)
    report.problem(name, 0,
                   std::to_string(file.chipsFound()) + " chips selected, more than the " +
                       std::to_string(PlacementFile::MAX_KEPT_CHIPS) +
                       " that are read whole: --skip-unplaceable cannot judge the rest (choose fewer with --chips)");
  else if (count > static_cast<std::size_t>(MAX_CHIPS))
    report.problem(name, 0,
                   std::to_string(count) + " chips selected, the table takes at most " + std::to_string(MAX_CHIPS) +
                       " (choose fewer with --chips)");
  // Problems already in the report before this call also stop the job from being filled.
  if (!report.ok()) return;
  job.chipCount = static_cast<Int16>(chips.size());
  job.sites[0] = options.baseHole;
  job.setups[0] = {};
  // Index 0 belongs to the base hole, so chip k goes to k + 1 in both arrays.
  for (std::size_t k = 0; k < chips.size(); ++k) {
    job.sites[static_cast<int>(k) + 1] = chips[k].at;
    job.setups[static_cast<int>(k) + 1] = chips[k].setup;
  }
}

void placeBoard(const PlacementFile& file, const MappingOptions& options, const TypeCodes* types,
                std::string_view typesName, JobFileReport& report, WholeBoard& board) {
  MappedChips mapped = mapChips(file, options, types, typesName, report);
  if (mapped.selected > MAX_BOARD_CHIPS)
    report.problem(file.fileName(), 0,
                   std::to_string(mapped.selected) + " chips selected, a board split into jobs takes at most " +
                       std::to_string(MAX_BOARD_CHIPS) + " (choose fewer with --chips)");
  if (!report.ok()) return;
  board.baseHole = options.baseHole;
  board.chips = std::move(mapped.chips);
}

}  // namespace chipplan
