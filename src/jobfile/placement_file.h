// Placement files of CAD tools: KiCad's position files (the ASCII .pos and
// its CSV form) and generic centroid files, recognised by their header
// line. What is read of them: each chip's designator, value, package,
// position in millimetres, angle and side, and the base part's position.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/placement_job.h"
#include "jobfile/job_file_report.h"
#include "jobfile/line_fields.h"
#include "jobfile/mapping_options.h"
#include "jobfile/number_field.h"

namespace chipplan {

struct PlacedPart {
  std::string designator, value, package;
  SitePoint at;      // millimetres, X right and Y up
  double angle = 0;  // degrees counterclockwise, as the file gives it
  BoardSide side = BoardSide::TOP;
  // From the file's own code column, if it has one.
  std::optional<double> typeCode;
  long line = 0;
};

class PlacementFile {
 public:
  // Chips kept for placing; past it they are only counted, as no table
  // takes them anyway, and a huge file stays in bounded memory.
  static constexpr std::size_t MAX_KEPT_CHIPS = 1000;

  PlacementFile(std::string_view fileName, const MappingOptions& options) : fileName_(fileName), options_(options) {}

  // A line before the header, a comment or other text: it may say the unit
  // ("## Unit = mm", "# X,Y in mils"), and the last comment may turn out to
  // be the header.
  void preamble(std::string_view text);
  // Takes the line as the header if it names a designator, X, Y and
  // rotation column.
  bool header(std::string_view text);
  // Takes the last comment line of the preamble as the header, as several
  // exporters write it above the data.
  bool commentHeader();
  const std::string& fileName() const { return fileName_; }

  enum Column { DESIGNATOR, X, Y, ROTATION, SIDE, VALUE, PACKAGE, CODE, COLUMNS };

  // A data row: a chip of the chosen side is kept, the base part noted, and
  // every other part counted as left out.
  void row(std::string_view text, long line, JobFileReport& report);

  // The base position in millimetres: the base part's, --base-at's, or the
  // origin; nothing when --base-ref names no part of the file.
  std::optional<SitePoint> basePosition() const;

  const std::vector<PlacedPart>& chips() const { return chips_; }
  std::size_t chipsFound() const { return chipsFound_; }
  std::size_t notChips() const { return notChips_; }
  std::size_t otherSide() const { return otherSide_; }

 private:
  // The unit of a number without a suffix in the column.
  LengthUnit unitOf(Column column) const;
  // The number in the column of the current row, converted to millimetres
  // for X and Y; a problem when it is none.
  std::optional<double> number(Column column, std::string_view designator, long line, JobFileReport& report) const;
  const std::string& field(Column column) const;

  std::string fileName_;
  const MappingOptions& options_;
  std::optional<LengthUnit> fileUnit_;
  std::string lastComment_;
  Separator separator_ = Separator::COMMA;
  std::array<std::optional<std::size_t>, COLUMNS> columns_{};
  std::array<std::optional<LengthUnit>, COLUMNS> columnUnits_{};
  std::vector<std::string> fields_;
  std::vector<PlacedPart> chips_;
  std::size_t chipsFound_ = 0, notChips_ = 0, otherSide_ = 0;
  std::optional<SitePoint> basePart_;
};

}  // namespace chipplan
