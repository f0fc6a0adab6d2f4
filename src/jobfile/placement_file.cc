/*
 * Reads a placement file line by line into chips with positions in millimetres. The lines before
 * the header may supply a length unit and a header written as a comment; the header then fixes the
 * separator and the place and unit of each column, which the data rows rely on. Each row is sorted
 * out by designator and side before its numbers are read, so parts that are left out cause no
 * problems over their values. The base position is complete only after the last row.
 */
#include "jobfile/placement_file.h"

#include <algorithm>
#include <cctype>

#include "jobfile/type_codes.h"

namespace chipplan {

namespace {

// The header names of the field's tools, as compared (comparedName); a unit
// in brackets stands apart.
struct ColumnName {
  std::string_view name;
  PlacementFile::Column column;
};
using enum PlacementFile::Column;
constexpr ColumnName COLUMN_NAMES[] = {
    {"designator", DESIGNATOR},
    {"ref", DESIGNATOR},
    {"refdes", DESIGNATOR},
    {"part", DESIGNATOR},
    {"component", DESIGNATOR},
    {"reference", DESIGNATOR},
    {"x", X},
    {"midx", X},
    {"refx", X},
    {"posx", X},
    {"xloc", X},
    {"centerx", X},
    {"y", Y},
    {"midy", Y},
    {"refy", Y},
    {"posy", Y},
    {"yloc", Y},
    {"centery", Y},
    {"rotation", ROTATION},
    {"rot", ROTATION},
    {"rotate", ROTATION},
    {"layer", SIDE},
    {"side", SIDE},
    {"tb", SIDE},
    {"top/bottom", SIDE},
    {"value", VALUE},
    {"val", VALUE},
    {"comment", VALUE},
    {"footprint", PACKAGE},
    {"package", PACKAGE},
    {"pattern", PACKAGE},
    {"description", PACKAGE},
    {"typecode", CODE},
    {"code", CODE},
};

// The column a header field names, with the unit in its brackets.
std::optional<PlacementFile::Column> columnNamed(std::string_view field, std::optional<LengthUnit>& unit) {
  std::string name = comparedName(field);
  const std::size_t open = name.find_first_of("([");
  if (open != std::string::npos && open > 0 && (name.back() == ')' || name.back() == ']')) {
    // For "x(mm)" the bracket is at 1 and the size 5, so the two characters from 2 on are the
    // unit. An unknown unit makes the field no column at all: "X(cm)" leaves the header without an
    // X, rather than having it read in a wrong unit.
    unit = unitNamed(std::string_view(name).substr(open + 1, name.size() - open - 2));
    if (!unit) return std::nullopt;
    name.resize(open);
  }
  for (const ColumnName& c : COLUMN_NAMES)
    if (c.name == name) return c.column;
  return std::nullopt;
}

// Gives nothing for an unknown word, which the caller reports instead of guessing a side.
std::optional<BoardSide> sideNamed(std::string_view text) {
  const std::string side = comparedName(text);
  for (const char* top : {"top", "t", "toplayer", "front", "f"})
    if (side == top) return BoardSide::TOP;
  for (const char* bottom : {"bottom", "b", "bottomlayer", "bot", "back"})
    if (side == bottom) return BoardSide::BOTTOM;
  return std::nullopt;
}

std::string_view withoutCommentMark(std::string_view text) {
  const std::size_t start = text.find_first_not_of("# \t");
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

}  // namespace

void PlacementFile::preamble(std::string_view text) {
  // Stands before the return below, since the last comment must be kept up to date even once the
  // unit is known.
  if (isComment(text)) lastComment_ = std::string(text);
  if (fileUnit_) return;
  // "in" alone is the preposition of "X,Y in mm", never taken for inches.
  const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  // Goes through the words made of letters and stops at the first that names a unit. "## Unit =
  // mm, Angle = deg." gives MM at its second word, and later lines cannot change it.
  for (std::size_t i = 0; i < text.size() && !fileUnit_;) {
    if (!isLetter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isLetter(text[end])) ++end;
    const std::string_view word = text.substr(i, end - i);
    if (comparedName(word) != "in") fileUnit_ = unitNamed(word);
    i = end;
  }
}

bool PlacementFile::header(std::string_view text) {
  text = withoutCommentMark(text);
  const Separator separator = separatorOf(text);
  std::vector<std::string> fields;
  if (!splitFields(text, separator, fields)) return false;
  std::array<std::optional<std::size_t>, COLUMNS> columns{};
  std::array<std::optional<LengthUnit>, COLUMNS> units{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::optional<LengthUnit> unit;
    const auto column = columnNamed(fields[i], unit);
    // The first of two columns with the same meaning wins: in "Ref,Comment,Value,…" the value is
    // read from Comment. Unknown columns are passed over.
    if (!column || columns[*column]) continue;
    columns[*column] = i;
    units[*column] = unit;
  }
  if (!columns[DESIGNATOR] || !columns[X] || !columns[Y] || !columns[ROTATION]) return false;
  // The members are set only once the header is accepted, so a refused line leaves the object as
  // it was and further lines can be tried.
  separator_ = separator;
  columns_ = columns;
  columnUnits_ = units;
  return true;
}

bool PlacementFile::commentHeader() { return !lastComment_.empty() && header(lastComment_); }

// Gives an empty text when the file lacks the column or the row is too short. The reference points
// into the current row's fields and holds until the next row is split.
const std::string& PlacementFile::field(Column column) const {
  static const std::string NONE;
  const auto index = columns_[column];
  return index && *index < fields_.size() ? fields_[*index] : NONE;
}

// The column's own unit comes before the file's, and millimetres are taken when neither is known.
LengthUnit PlacementFile::unitOf(Column column) const {
  return columnUnits_[column].value_or(fileUnit_.value_or(LengthUnit::MM));
}

std::optional<double> PlacementFile::number(Column column, std::string_view designator, long line,
                                            JobFileReport& report) const {
  // Indexed by Column, so the order must match the enum.
  constexpr std::string_view NAMES[] = {"designator", "X", "Y", "rotation", "side", "value", "package", "type code"};
  const std::string& text = field(column);
  const auto number = parseNumberField(text, usesDecimalComma(separator_));
  const bool length = column == X || column == Y;
  // A unit is accepted for X and Y alone; "90mm" as a rotation is a problem. An empty field ends
  // here as well.
  if (!number || (number->unit && !length)) {
    report.problem(
        fileName_, line,
        "'" + text + "' is not a number (" + std::string(designator) + ", " + std::string(NAMES[column]) + ")");
    return std::nullopt;
  }
  // A suffix beats the column's unit: "2in" in a column of mils gives 2 * 25.4 = 50.8 mm.
  return length ? number->value * millimetresPer(number->unit.value_or(unitOf(column))) : number->value;
}

void PlacementFile::row(std::string_view text, long line, JobFileReport& report) {
  if (!splitFields(text, separator_, fields_)) {
    report.problem(fileName_, line, "a quote is left open");
    return;
  }
  const std::string& designator = field(DESIGNATOR);
  if (designator.empty()) {
    report.problem(fileName_, line, "a row without a designator");
    return;
  }
  // Without --base-ref this is false for any designator, as an empty optional equals no string.
  const bool base = options_.baseRef == designator;
  const bool chip = isChip(options_, designator);
  if (!chip && !base) {
    ++notChips_;
    return;
  }
  // Done before the checks of chip and side, so the base part may be a mounting hole or lie on the
  // other side. The first row with a readable X and Y wins.
  if (base && !basePart_) {
    const auto x = number(X, designator, line, report);
    const auto y = number(Y, designator, line, report);
    if (x && y) basePart_ = SitePoint{*x, *y};
  }
  if (!chip) return;
  // A file without a side column has its parts on top, so they all count as other side when the
  // bottom is asked for.
  const auto side = columns_[SIDE] ? sideNamed(field(SIDE)) : BoardSide::TOP;
  if (!side) {
    report.problem(fileName_, line, "'" + field(SIDE) + "' is no side, top or bottom (" + designator + ")");
    return;
  }
  if (*side != options_.side) {
    ++otherSide_;
    return;
  }
  // Counts before the numbers are read, so a chip refused below is still among those found. From
  // the 1001st on, a chip's numbers are not looked at.
  if (++chipsFound_ > MAX_KEPT_CHIPS) return;
  PlacedPart part{designator, field(VALUE), field(PACKAGE), {}, 0, *side, std::nullopt, line};
  // All three are read before any is tested, so one pass reports each bad number of the row.
  const auto x = number(X, designator, line, report);
  const auto y = number(Y, designator, line, report);
  const auto angle = number(ROTATION, designator, line, report);
  // An empty code field is no problem; the chip then has no type code of its own.
  if (!field(CODE).empty()) {
    part.typeCode = number(CODE, designator, line, report);
    if (!part.typeCode) return;
    if (!isTypeCode(*part.typeCode)) {
      report.problem(fileName_, line, "'" + field(CODE) + "' is no type code 0..999 (" + designator + ")");
      return;
    }
  }
  if (!x || !y || !angle) return;
  part.at = {*x, *y};
  part.angle = *angle;
  chips_.push_back(std::move(part));
}

std::optional<SitePoint> PlacementFile::basePosition() const {
  if (options_.baseRef) return basePart_;
  if (!options_.baseAt) return SitePoint{};
  const auto inMillimetres = [&](const NumberField& n, Column column) {
    return n.value * millimetresPer(n.unit.value_or(unitOf(column)));
  };
  return SitePoint{inMillimetres(options_.baseAt->x, X), inMillimetres(options_.baseAt->y, Y)};
}

}  // namespace chipplan
