/*
 * Lists the parts of a placement file as tab-separated lines, each with its place on the board,
 * its place on the table where known, and whether it would be placed as a chip. listParts reads
 * the parts and then any type codes, stopping at the first report that is not ok. It then builds
 * one frame from the options and base position, and maps each part through it. verdict words the
 * last column from the same mapping result.
 */
#include "jobfile/part_list.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "job/real.h"
#include "jobfile/board_mapping.h"
#include "jobfile/placement_file.h"
#include "jobfile/read_job_file.h"
#include "jobfile/type_codes.h"
#include "text/round_trip_text.h"
#include "text/terminal_safe_text.h"

namespace chipplan {

namespace {

// A field's text kept on its line and in its column, and shown as text: a
// byte a terminal would act on is written \xHH.
std::string cell(std::string_view text) {
  std::string kept(text);
  for (char& c : kept)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return terminalSafe(kept);
}

// Millimetres converted from mils or inches, to the table's six decimals.
std::string millimetres(double v) { return roundTripText(plainZero(std::round(v * 1e6) / 1e6)); }

// Why a part is no chip to place, or "yes".
std::string verdict(const PlacedPart& part, const MappingOptions& options, const PartOnTable& table) {
  // The first reason that applies is the one shown, so a base part on the other side is reported
  // as the base part.
  if (options.baseRef == part.designator) return "no: the base part (--base-ref)";
  if (!isChip(options, part.designator)) return "no: --chips does not select it";
  if (part.side != options.side) return "no: on the " + sideName(part.side) + " side";
  // Cuts the designator and the one character after it off the front, so the text must begin with
  // them; the designator already stands in the line's first column.
  if (!table.unplaceable.empty()) return "no: " + table.unplaceable.substr(part.designator.size() + 1);
  if (!table.noTypeCode.empty()) return "no: " + table.noTypeCode;
  return "yes";
}

}  // namespace

JobFileReport listParts(InputFile& file, const MappingOptions& options, InputFile* typesFile,
                        std::vector<std::string>& lines) {
  JobFileReport report;
  PlacementFile placement(file.name(), options);
  readPlacementParts(file, options, placement, report);
  std::optional<TypeCodes> types;
  if (report.ok() && typesFile != nullptr) types = readTypeCodes(*typesFile, report);
  if (!report.ok()) return report;
  const auto base = placement.basePosition();
  // A missing base does not end the listing: the parts still appear, with their table columns
  // empty. The message reads baseRef, so it must be set whenever no base is found.
  if (!base) report.note(file.name(), 0, "base designator '" + *options.baseRef + "' not found (--base-ref)");
  // Table positions need both the scale and the base.
  const bool placed = options.scale && base;
  const BoardFrame frame = frameOf(options, base);
  lines.push_back("designator\tvalue\tpackage\tside\tx mm\ty mm\trotation\ttable x\ttable y\tkey\tchip");
  for (const PlacedPart& part : placement.parts()) {
    const PartOnTable table =
        partOnTable(frame, part, types ? &*types : nullptr, typesFile != nullptr ? typesFile->name() : "", placed);
    std::string line = cell(part.designator) + "\t" + cell(part.value) + "\t" + cell(part.package) + "\t" +
                       sideName(part.side) + "\t" + millimetres(part.at.x) + "\t" + millimetres(part.at.y) + "\t" +
                       roundTripText(part.angle) + "\t";
    if (placed && part.side == options.side) {
      const std::optional<double> key = table.keyFlag;
      line += roundTripText(table.place.at.x) + "\t" + roundTripText(table.place.at.y) + "\t" +
              (!key        ? ""
               : *key == 0 ? "up"
                           : "down") +
              "\t";
    } else {
      // Three tabs stand for the empty table x, table y and key, so the verdict stays in the
      // eleventh column.
      line += "\t\t\t";
    }
    lines.push_back(line + verdict(part, options, table));
  }
  if (placement.unlistedParts() > 0)
    report.note(file.name(), 0,
                "listed the first " + std::to_string(PlacementFile::MAX_LISTED_PARTS) + " parts; " +
                    std::to_string(placement.unlistedParts()) + " more are not");
  return report;
}

}  // namespace chipplan
