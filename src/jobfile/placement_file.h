// Placement files of CAD tools: KiCad's position files (the ASCII .pos and
// its CSV form), generic centroid files recognised by their header line,
// and the header-less forms: mount files, Allegro's placement text and a
// layout the user gives. What is read of them: each chip's designator,
// value, package, position in millimetres, angle and side, and the base
// part's position.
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

// The rows of a file without a header, by the layout its format documents.
enum class HeaderlessLayout {
  MOUNT,    // NAME X Y ANGLE VALUE PACKAGE, millimetres
  ALLEGRO,  // REFDES SYMBOL_NAME X Y ROTATION [m], the unit of its UUNITS line
  COLUMNS,  // as --columns says
};

class PlacementFile {
 public:
  // Chips kept for placing; past it they are only counted, as no table
  // takes them anyway, and a huge file stays in bounded memory.
  static constexpr std::size_t MAX_KEPT_CHIPS = 1000;

  PlacementFile(std::string_view fileName, const MappingOptions& options) : fileName_(fileName), options_(options) {}

  // A line before the header, a comment or other text: it may state the
  // unit ("## Unit = mm", "# X,Y in mils", "UUNITS = MILS"), and a comment
  // that names the columns may turn out to be the header.
  void preamble(std::string_view text, long line = 0);
  // Takes the line as the header if it names a designator, X, Y and
  // rotation column.
  bool header(std::string_view text, long line = 0);
  // Takes the last comment of the preamble that names the columns as the
  // header, as several exporters write it above the data.
  bool commentHeader();
  // Reads the rows without a header, separated as `separator` says.
  void headerless(HeaderlessLayout layout, Separator separator);
  // Whether a line before the data said UUNITS, as Allegro's text does.
  bool statesAllegroUnits() const { return allegroUnits_; }
  const std::string& fileName() const { return fileName_; }
  // The header's line, 0 without one.
  long headerLine() const { return headerLine_; }

  enum Column { DESIGNATOR, X, Y, ROTATION, SIDE, VALUE, PACKAGE, CODE, MIRROR, COLUMNS };

  // A data row: a chip of the chosen side is kept, the base part noted, and
  // every other part counted as left out. A record's line is its first.
  void row(std::string_view text, long line, JobFileReport& report);
  // The same for a row whose quotes are closed; false, with nothing read,
  // for one that leaves a quote open, whose record runs on.
  bool closedRow(std::string_view text, long line, JobFileReport& report);
  // The problems of the file as a whole, once its rows are read: a header
  // that the rows do not fit, a unit in doubt.
  void finish(JobFileReport& report);

  // The base position in millimetres: the base part's, --base-at's, or the
  // origin; nothing when --base-ref names no part of the file.
  std::optional<SitePoint> basePosition() const;
  // The side every part has by the file's name (a mount file's .mnt or
  // .mnb), if the format says so.
  std::optional<BoardSide> sideByName() const { return sideByName_; }

  const std::vector<PlacedPart>& chips() const { return chips_; }
  // Every part read, chip or not, of either side, when asked for before the
  // rows (up to MAX_LISTED_PARTS), to be listed.
  static constexpr std::size_t MAX_LISTED_PARTS = 10000;
  void keepAllParts() { keepAll_ = true; }
  const std::vector<PlacedPart>& parts() const { return parts_; }
  std::size_t unlistedParts() const { return unlisted_; }
  // Whether rows did not fit the header: what follows from them is noise.
  bool headerMisread() const { return misfits_ > 0; }
  std::size_t chipsFound() const { return chipsFound_; }
  std::size_t notChips() const { return notChips_; }
  std::size_t otherSide() const { return otherSide_; }

  // One column of the layout: its name as the header wrote it, what it
  // holds, where the name starts on the header line, and whether its text
  // may hold blanks (a value, a package).
  struct LayoutColumn {
    std::string name;
    std::optional<Column> column;
    std::size_t start = 0;
    bool blanks = false;
  };

 private:
  struct Layout {
    std::vector<LayoutColumn> columns;
    Separator separator = Separator::COMMA;
    bool positions = false;  // the names' starts are those of an aligned header
    std::array<std::optional<std::size_t>, COLUMNS> index{};
    std::array<std::optional<LengthUnit>, COLUMNS> units{};
  };
  std::optional<Layout> parseHeader(std::string_view text) const;
  // The row whose fields `fields_` holds.
  void readFields(std::string_view text, long line, JobFileReport& report);
  // The fields of a blank-separated row whose text columns hold blanks,
  // split where the layout's columns best fit.
  void alignedFields(std::string_view text);
  // The unit of a number without a suffix in the column, if known.
  std::optional<LengthUnit> unitOf(Column column) const;
  // The number in the column of the current row, converted to millimetres
  // for X and Y; a problem when it is none.
  std::optional<double> number(Column column, std::string_view designator, long line);
  const std::string& field(Column column) const;
  void rowProblem(long line, std::string what);

  std::string fileName_;
  const MappingOptions& options_;
  std::optional<LengthUnit> statedUnit_;
  bool allegroUnits_ = false;
  bool millimetresByFormat_ = true;
  bool unitAsked_ = false;
  std::optional<std::string> headerComment_;
  long headerCommentLine_ = 0;
  Layout layout_;
  long headerLine_ = 0;
  std::optional<BoardSide> sideByName_;
  std::vector<std::string> fields_;
  std::vector<Token> tokens_;
  std::vector<std::pair<long, std::string>> rowProblems_;
  std::size_t misfits_ = 0, unnamedRows_ = 0;
  long firstMisfit_ = 0;
  std::size_t firstMisfitFields_ = 0;
  Separator firstMisfitSeparator_ = Separator::COMMA;
  std::vector<PlacedPart> chips_, parts_;
  std::size_t chipsFound_ = 0, notChips_ = 0, otherSide_ = 0;
  bool keepAll_ = false;
  std::size_t unlisted_ = 0;
  std::optional<SitePoint> basePart_;
  // The rows of the base part's designator so far, on a panel.
  long baseSeen_ = 0;
  // The line of the first row of the base part, 0 before it.
  long baseLine_ = 0;
};

}  // namespace chipplan
