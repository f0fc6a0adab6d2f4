/*
 * Turns the lines of a placement file into parts with positions in millimetres, as the caller
 * feeds them in. Lines before the data go to preamble(), which gathers a stated unit and a comment
 * that could be the header; then header(), commentHeader() or headerless() sets layout_, which has
 * to happen before the first row. A row is split into fields_, which field() and number() look up
 * through layout_, and ends as a kept chip, a listed part or a count. Problems of a row wait in
 * rowProblems_ until it is known whether they matter, and finish() reports what concerns the whole
 * file after the last row.
 */
#include "jobfile/placement_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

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
// Several names lead to one column. Where a header has two of them, such as Comment and Value, the
// left one is taken, as parseHeader keeps the first index.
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
    {"symbolx", X},
    {"symboly", Y},
    {"mirror", MIRROR},
    {"mirrored", MIRROR},
    {"symname", PACKAGE},
    {"symbolname", PACKAGE},
    {"compvalue", VALUE},
};

// The column a header field names, with the unit in its brackets.
std::optional<PlacementFile::Column> columnNamed(std::string_view field, std::optional<LengthUnit>& unit) {
  std::string name = comparedName(field);
  const std::size_t open = name.find_first_of("([");
  // "PosX(mm)" compares as "posx(mm)": the bracket opens at 4 of 8 characters, so the unit is the
  // 2 characters from 5 on, and the name is cut to "posx". A field that begins with its bracket
  // has no name before it and is looked up whole.
  if (open != std::string::npos && open > 0 && (name.back() == ')' || name.back() == ']')) {
    unit = unitNamed(std::string_view(name).substr(open + 1, name.size() - open - 2));
    // Brackets that hold no known unit make the field no column at all, rather than one read in a
    // unit that the header did not mean.
    if (!unit) return std::nullopt;
    name.resize(open);
  }
  for (const ColumnName& c : COLUMN_NAMES)
    if (c.name == name) return c.column;
  return std::nullopt;
}

std::optional<BoardSide> sideNamed(std::string_view text) {
  // An empty cell is in neither list and so gives no side, unlike in mirrorNamed.
  const std::string side = comparedName(text);
  for (const char* top : {"top", "t", "toplayer", "front", "f"})
    if (side == top) return BoardSide::TOP;
  for (const char* bottom : {"bottom", "b", "bottomlayer", "bot", "back"})
    if (side == bottom) return BoardSide::BOTTOM;
  return std::nullopt;
}

// A mirrored part lies on the bottom side.
std::optional<BoardSide> mirrorNamed(std::string_view text) {
  // The empty text counts as not mirrored, since a row may simply end before its mirror mark:
  // field() gives "" for the missing last field, and the part is on top.
  const std::string mirror = comparedName(text);
  for (const char* no : {"", "no", "n", "false", "0"})
    if (mirror == no) return BoardSide::TOP;
  for (const char* yes : {"yes", "y", "m", "mirrored", "true", "1"})
    if (mirror == yes) return BoardSide::BOTTOM;
  return std::nullopt;
}

// The cast is needed because isalpha is undefined for negative values, which the bytes of UTF-8
// text are where char is signed.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// "x" or "y" for a header name that is an axis alone ("X", "Y (mm)").
char axisOf(std::string_view name) {
  const std::string compared = comparedName(name);
  if (compared.empty() || (compared[0] != 'x' && compared[0] != 'y')) return 0;
  // "xloc" fails here, as its second character is neither a bracket nor the end: it is a name of
  // its own, not a bare axis.
  if (compared.size() == 1 || compared[1] == '(' || compared[1] == '[') return compared[0];
  return 0;
}

// Aligned headers write "Mid X" and "Mid Y" with a blank inside: a word
// followed by X and, elsewhere, by Y is one name with either.
void joinAxisNames(std::vector<PlacementFile::LayoutColumn>& columns) {
  // A copy, because `columns` is emptied and built again while pairedWith still searches all the
  // names.
  const std::vector<PlacementFile::LayoutColumn> names = columns;
  const auto pairedWith = [&](std::string_view word, char axis) {
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
      if (comparedName(names[i].name) == word && axisOf(names[i + 1].name) == axis) return true;
    return false;
  };
  columns.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    columns.push_back(names[i]);
    if (i + 1 == names.size()) break;
    const char axis = axisOf(names[i + 1].name);
    // In "X Y" the word before Y is itself an axis, so the two stay separate columns.
    if (axis == 0 || axisOf(names[i].name) != 0) continue;
    // "Ref Mid X Mid Y Rot" has Mid before both axes and becomes Ref, Mid X, Mid Y, Rot. In
    // "Package X Y" no Package stands before a Y, so Package and X stay apart.
    if (!pairedWith(comparedName(names[i].name), axis == 'x' ? 'y' : 'x')) continue;
    // The increment skips the axis just joined. The column keeps the start of its first word,
    // which alignedFields measures from.
    columns.back().name += " " + names[++i].name;
  }
}

std::string unitName(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::MIL: return "mil";
    case LengthUnit::INCH: return "inch";
    case LengthUnit::MM: break;
  }
  return "mm";
}

std::string separatorName(Separator separator) {
  switch (separator) {
    case Separator::COMMA: return "commas";
    case Separator::SEMICOLON: return "semicolons";
    case Separator::TAB: return "tabs";
    case Separator::BANG: return "'!'";
    case Separator::BLANKS: break;
  }
  return "blanks";
}

// The columns --columns names, in its words.
std::optional<PlacementFile::Column> columnOfOption(std::string_view name) {
  // Compared exactly as written. A name that is not here gives nothing, and headerless() then
  // keeps it as a column that takes up a field but is not read.
  constexpr ColumnName NAMES[] = {{"ref", DESIGNATOR},    {"x", X},       {"y", Y},
                                  {"rotation", ROTATION}, {"side", SIDE}, {"value", VALUE},
                                  {"package", PACKAGE},   {"code", CODE}};
  for (const ColumnName& c : NAMES)
    if (c.name == name) return c.column;
  return std::nullopt;
}

}  // namespace

void PlacementFile::preamble(std::string_view text, long line) {
  // The parsed layout is dropped here: the comment is only remembered, since a real header line
  // may still follow. A later comment that names the columns replaces an earlier one.
  if ((isComment(text) || isStarComment(text)) && parseHeader(text)) {
    headerComment_ = std::string(text);
    headerCommentLine_ = line;
  }
  // Only a comment that states the unit sets it: a unit word after "in",
  // "unit(s)", "uunits" or "used" ("X,Y in mm", "## Unit = mm", "UUNITS =
  // MILS", "Units used: mm"), not one that mentions a length in passing
  // ("62 mil board").
  std::string previous;
  bool first = true;
  for (std::size_t i = 0; i < text.size();) {
    if (!isLetter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isLetter(text[end])) ++end;
    const std::string word = comparedName(text.substr(i, end - i));
    // Only the first word of a line that is no comment counts, so a remark that mentions UUNITS
    // does not mark the file as Allegro's.
    if (first && word == "uunits" && !isComment(text)) allegroUnits_ = true;
    first = false;
    const bool stating =
        previous == "in" || previous == "unit" || previous == "units" || previous == "uunits" || previous == "used";
    // The first unit stated stays. In "Units in mm" the word "in" follows "units" and could pass
    // for inches; skipping it lets "mm" after it be the unit.
    if (!statedUnit_ && stating && word != "in") statedUnit_ = unitNamed(word);
    previous = word;
    i = end;
  }
}

// Builds a layout without touching the object, so that preamble() can try a comment and header()
// can fail with the layout in use unchanged. It looks at the separator first, then names the
// columns, and refuses a line that lacks one of the four needed.
std::optional<PlacementFile::Layout> PlacementFile::parseHeader(std::string_view text) const {
  const bool star = isStarComment(text);
  // find_first_not_of gives npos for a line of marks and blanks alone; the min turns that into the
  // text's end, as substr throws for a start beyond it.
  const std::size_t offset = std::min(text.find_first_not_of(star ? "* \t" : "# \t"), text.size());
  const std::string_view names = text.substr(offset);
  Layout layout;
  layout.separator = separatorOf(names);
  const auto format = options_.format;
  // A format given by the user admits its own kind of separator alone; without one, the separator
  // found in the line decides.
  if (format == PlacementFormat::CSV && layout.separator == Separator::BLANKS) return std::nullopt;
  if (format == PlacementFormat::ALIGNED && layout.separator != Separator::BLANKS) return std::nullopt;
  if (format == PlacementFormat::ALLEGRO && layout.separator != Separator::BANG) return std::nullopt;
  // The starts of names serve alignedFields, so they count from the start of the whole line,
  // comment mark included. A header with quotes goes through splitFields instead and gets no
  // positions.
  if (layout.separator == Separator::BLANKS && names.find('"') == std::string_view::npos) {
    std::vector<Token> tokens;
    blankTokens(names, tokens);
    for (const Token& t : tokens)
      layout.columns.push_back({std::string(names.substr(t.start, t.end - t.start)), std::nullopt, offset + t.start});
    layout.positions = true;
    joinAxisNames(layout.columns);
  } else {
    std::vector<std::string> fields;
    if (!splitFields(names, layout.separator, fields)) return std::nullopt;
    for (std::string& field : fields) layout.columns.push_back({std::move(field), std::nullopt, 0});
  }
  for (std::size_t i = 0; i < layout.columns.size(); ++i) {
    std::optional<LengthUnit> unit;
    auto column = columnNamed(layout.columns[i].name, unit);
    // The designator is a part's "Name" where "*" marks the comments.
    if (!column && star && comparedName(layout.columns[i].name) == "name") column = DESIGNATOR;
    // A field with an unknown name, or a second one for the same column, keeps its place in
    // `columns` without a meaning. Dropping it would shift the fields of every row after it.
    if (!column || layout.index[*column]) continue;
    layout.columns[i].column = column;
    layout.columns[i].blanks = *column == VALUE || *column == PACKAGE;
    layout.index[*column] = i;
    layout.units[*column] = unit;
  }
  // These four tell a header from other text; side, value, package and the rest may be absent.
  if (!layout.index[DESIGNATOR] || !layout.index[X] || !layout.index[Y] || !layout.index[ROTATION]) return std::nullopt;
  return layout;
}

bool PlacementFile::header(std::string_view text, long line) {
  auto layout = parseHeader(text);
  if (!layout) return false;
  layout_ = std::move(*layout);
  headerLine_ = line;
  return true;
}

// Parses the remembered text again with its own line number, so that finish() points at the
// comment when rows do not fit it.
bool PlacementFile::commentHeader() { return headerComment_ && header(*headerComment_, headerCommentLine_); }

void PlacementFile::headerless(HeaderlessLayout form, Separator separator) {
  Layout layout;
  layout.separator = separator;
  std::vector<std::pair<std::string, std::optional<Column>>> names;
  // Columns that the user names replace those of the form, whichever it is.
  if (!options_.columns.empty()) {
    for (const std::string& name : options_.columns) names.emplace_back(name, columnOfOption(name));
  } else if (form == HeaderlessLayout::ALLEGRO) {
    names = {{"REFDES", DESIGNATOR}, {"SYMBOL_NAME", PACKAGE}, {"X", X}, {"Y", Y},
             {"ROTATION", ROTATION}, {"mirror", MIRROR}};
  } else {
    names = {{"NAME", DESIGNATOR}, {"X", X}, {"Y", Y}, {"ANGLE", ROTATION}, {"VALUE", VALUE}, {"PACKAGE", PACKAGE}};
  }
  // A mount file's package names and Allegro's symbol names hold no blanks.
  const bool ownColumns = !options_.columns.empty();
  for (auto& [name, column] : names) {
    // The size before the push is the index that this column is about to get. Of a column named
    // twice, the first counts.
    if (column && !layout.index[*column]) layout.index[*column] = layout.columns.size();
    const bool blanks = column == VALUE || (column == PACKAGE && ownColumns);
    layout.columns.push_back({std::move(name), column, 0, blanks});
  }
  layout_ = std::move(layout);
  // Zero also switches off the misfit check in readFields, so problems of these rows are reported
  // one by one, whatever their number of fields.
  headerLine_ = 0;
  // Files with a header keep the member's initial true and fall back to millimetres; the other
  // forms without a header need a unit from the file or from --units.
  millimetresByFormat_ = form == HeaderlessLayout::MOUNT;
  // The file's name speaks for the side only where no column does.
  if (form == HeaderlessLayout::MOUNT && !layout_.index[SIDE]) {
    const std::string name = comparedName(fileName_);
    if (name.ends_with(".mnb"))
      sideByName_ = BoardSide::BOTTOM;
    else if (name.ends_with(".mnt"))
      sideByName_ = BoardSide::TOP;
  }
}

const std::string& PlacementFile::field(Column column) const {
  static const std::string NONE;
  const auto index = layout_.index[column];
  // A row shorter than the layout gives the empty text for the columns it lacks. The reference
  // points into fields_ and holds until the next split changes it.
  return index && *index < fields_.size() ? fields_[*index] : NONE;
}

std::optional<LengthUnit> PlacementFile::unitOf(Column column) const {
  // From the most specific to the least: the column's own brackets, the preamble, --units, the
  // format. What the file states goes before --units, and finish() reports it if the two differ.
  if (layout_.units[column]) return layout_.units[column];
  if (statedUnit_) return statedUnit_;
  if (options_.units) return options_.units;
  if (millimetresByFormat_) return LengthUnit::MM;
  return std::nullopt;
}

// Held back rather than reported, because readFields may still drop it or count the row as a
// misfit instead.
void PlacementFile::rowProblem(long line, std::string what) { rowProblems_.emplace_back(line, std::move(what)); }

std::optional<double> PlacementFile::number(Column column, std::string_view designator, long line) {
  // In the order of the Column enum, which indexes it; a column added there needs its name here at
  // the same place.
  constexpr std::string_view NAMES[] = {"designator", "X",       "Y",         "rotation", "side",
                                        "value",      "package", "type code", "mirror"};
  const std::string& text = field(column);
  const auto number = parseNumberField(text, usesDecimalComma(layout_.separator));
  const bool length = column == X || column == Y;
  // A unit suffix belongs to a length, so "90mm" as a rotation is refused like any other text that
  // is no number.
  if (!number || (number->unit && !length)) {
    rowProblem(line,
               "'" + text + "' is not a number (" + std::string(designator) + ", " + std::string(NAMES[column]) + ")");
    return std::nullopt;
  }
  if (!length) return number->value;
  // A suffix on the number itself goes before the unit of its column or file.
  const auto unit = number->unit ? number->unit : unitOf(column);
  if (!unit) {
    // Said once for the file, not on every row.
    unitAsked_ = true;
    // No row problem is added, yet the empty result keeps the chip out of chips_; finish() makes
    // the one report.
    return std::nullopt;
  }
  // In a file in mils, 100 gives 2.54.
  return number->value * millimetresPer(*unit);
}

// Finds which runs of text belong together when a row has more runs than columns. For Ref, Val and
// Package, "U1  74HC04 SMD  SO14" has four runs; going by the gaps alone, a package starting at
// SMD costs 30 for its single blank and one starting at SO14 costs nothing, so the value is
// "74HC04 SMD".
void PlacementFile::alignedFields(std::string_view text) {
  const std::size_t n = layout_.columns.size();
  blankTokens(text, tokens_);
  const std::size_t m = tokens_.size();
  const auto wide = [&](std::size_t j) { return layout_.columns[j].blanks; };
  bool anyWide = false;
  for (std::size_t j = 0; j < n; ++j) anyWide = anyWide || wide(j);
  // A value holds a few blanks, and a header a few dozen names: past that
  // the row is noise, and the split's table stays small on every row.
  constexpr std::size_t MAX_COLUMNS = 64, MAX_EXTRA_RUNS = 16;
  // On each of these returns fields_ stays as splitFields left it. Within the limits the table has
  // at most 65 * 81 = 5265 cells.
  if (!anyWide || m <= n || n > MAX_COLUMNS || m - n > MAX_EXTRA_RUNS) return;
  // The cheapest split: columns start after a gap of two blanks or more
  // and, under an aligned header, near their names; only a value or a
  // package takes more than one run of text.
  constexpr long NARROW_GAP = 30, FAR_FROM_NAME = 20;
  constexpr long NONE = std::numeric_limits<long>::max();
  // cost[at(j, k)] is the least cost of laying the first k runs into the first j columns, and
  // `from` holds the run at which the last of those columns begins.
  std::vector<long> cost((n + 1) * (m + 1), NONE);
  std::vector<std::size_t> from((n + 1) * (m + 1), 0);
  const auto at = [&](std::size_t j, std::size_t k) { return j * (m + 1) + k; };
  cost[at(0, 0)] = 0;
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t k = 0; k < m; ++k) {
      // Skips states that cannot be reached, and keeps NONE, the largest long, from overflowing in
      // the sum below.
      if (cost[at(j, k)] == NONE) continue;
      long start = 0;
      if (j > 0) {
        // A column takes at least one run, so k is at least j here and k - 1 exists.
        start += tokens_[k].start - tokens_[k - 1].end < 2 ? NARROW_GAP : 0;
        if (layout_.positions)
          start += std::min<long>(FAR_FROM_NAME, std::labs(static_cast<long>(tokens_[k].start) -
                                                           static_cast<long>(layout_.columns[j].start)));
      }
      // Leaves one run for each later column: with 6 columns and 8 runs, column 1 starting at run
      // 1 may take 8 - 1 - 4 = 3. Reachable states have at least as many runs left as columns, so
      // the unsigned difference does not wrap.
      const std::size_t longest = wide(j) ? m - k - (n - j - 1) : 1;
      for (std::size_t length = 1; length <= longest && k + length <= m; ++length) {
        const long total = cost[at(j, k)] + start;
        // On a tie the split found first stays; it has the smaller k and so gives this column the
        // longer text.
        if (total < cost[at(j + 1, k + length)]) {
          cost[at(j + 1, k + length)] = total;
          from[at(j + 1, k + length)] = k;
        }
      }
    }
  }
  if (cost[at(n, m)] == NONE) return;
  fields_.resize(n);
  // Walks back from the last column: where one begins, the one before it ends. The text is cut
  // from the row itself, which keeps the blanks inside a value as written.
  for (std::size_t j = n, end = m; j > 0; --j) {
    const std::size_t begin = from[at(j, end)];
    fields_[j - 1] = std::string(text.substr(tokens_[begin].start, tokens_[end - 1].end - tokens_[begin].start));
    end = begin;
  }
}

void PlacementFile::row(std::string_view text, long line, JobFileReport& report) {
  if (!closedRow(text, line, report)) report.problem(fileName_, line, "a quote is left open");
}

bool PlacementFile::closedRow(std::string_view text, long line, JobFileReport& report) {
  if (!splitFields(text, layout_.separator, fields_)) return false;
  readFields(text, line, report);
  return true;
}

void PlacementFile::readFields(std::string_view text, long line, JobFileReport& report) {
  // Quotes already mark where a text with blanks ends, so such a row keeps its plain split.
  if (layout_.separator == Separator::BLANKS && fields_.size() > layout_.columns.size() &&
      text.find('"') == std::string_view::npos)
    alignedFields(text);
  // A reference into fields_, so it is taken after alignedFields, which may rewrite them.
  const std::string& designator = field(DESIGNATOR);
  if (designator.empty()) {
    // A line each for a few; a file of thousands gets one more that counts.
    if (++unnamedRows_ <= JobFileReport::MAX_LISTED_PROBLEMS)
      report.note(fileName_, line, "a row without a designator, left out");
    return;
  }
  // On a panel the base part is one occurrence of its designator.
  bool base = options_.baseRef == designator;
  if (options_.panel && options_.baseRef) {
    const auto [baseDesignator, occurrence] = panelPart(*options_.baseRef);
    // baseSeen_ rises only on rows with the base's designator, so occurrence 2 is the second such
    // row, however many others lie between.
    base = baseDesignator == designator && ++baseSeen_ == occurrence;
  }
  const bool chip = isChip(options_, designator);
  // Most of the work is spared for a part that nobody asked for; with keepAll_ it goes on and is
  // counted further down.
  if (!chip && !base && !keepAll_) {
    ++notChips_;
    return;
  }
  rowProblems_.clear();
  // A side column goes before a mirror column, and either before the file's name. Text that names
  // no side leaves this empty, which equals neither side below.
  std::optional<BoardSide> side = sideByName_.value_or(BoardSide::TOP);
  if (layout_.index[SIDE])
    side = sideNamed(field(SIDE));
  else if (layout_.index[MIRROR])
    side = mirrorNamed(field(MIRROR));
  if (base && baseLine_ > 0) {
    rowProblem(line, designator + ", the base part of --base-ref, is listed twice (first on line " +
                         std::to_string(baseLine_) + ")");
  } else if (base) {
    baseLine_ = line;
    const auto x = number(X, designator, line);
    const auto y = number(Y, designator, line);
    // Both coordinates must read, or the base stays unset and basePosition() gives nothing. The
    // base needs to be neither a chip nor on the chosen side.
    if (x && y) basePart_ = SitePoint{*x, *y};
  }
  PlacedPart part{designator, field(VALUE), field(PACKAGE), {}, 0, side.value_or(BoardSide::TOP), std::nullopt, line};
  // Tested before chipsFound_ rises: with 999 found, this chip is the 1000th and is kept; with
  // 1000 it is only counted.
  const bool kept = chip && side == options_.side && chipsFound_ < MAX_KEPT_CHIPS;
  if (chip && !side) {
    rowProblem(line,
               "'" + field(layout_.index[SIDE] ? SIDE : MIRROR) + "' is no side, top or bottom (" + designator + ")");
  } else if (chip && *side != options_.side) {
    ++otherSide_;
  } else if (chip) {
    ++chipsFound_;
  } else if (!base) {
    ++notChips_;
  }
  if (kept || keepAll_) {
    // Marks where the problems of this part's own fields begin, apart from those of the base part
    // and the side above.
    const std::size_t problemsBefore = rowProblems_.size();
    const auto x = number(X, designator, line);
    const auto y = number(Y, designator, line);
    const auto angle = number(ROTATION, designator, line);
    if (!field(CODE).empty()) {
      part.typeCode = number(CODE, designator, line);
      if (part.typeCode && !isTypeCode(*part.typeCode)) {
        rowProblem(line, "'" + field(CODE) + "' is no type code 0..999 (" + designator + ")");
        part.typeCode.reset();
      }
    }
    part.at = {x.value_or(0), y.value_or(0)};
    part.angle = angle.value_or(0);
    const bool whole = x && y && angle && rowProblems_.size() == problemsBefore;
    // Copied before the move below, which empties `part`. A chip with a bad number or type code is
    // not placed, but it is still listed, with 0 for a number that did not read.
    if (kept && whole) chips_.push_back(part);
    if (keepAll_ && parts_.size() < MAX_LISTED_PARTS)
      parts_.push_back(std::move(part));
    else if (keepAll_)
      ++unlisted_;
    // Only the problems of chips of the chosen side keep the file from a run.
    if (!kept) rowProblems_.resize(problemsBefore);
  }
  if (rowProblems_.empty()) return;
  // When the number of fields is off, the problems most likely come from the header, so finish()
  // reports the misfit once. A row that differs in number but has no problem passes.
  if (headerLine_ > 0 && fields_.size() != layout_.columns.size()) {
    if (misfits_++ == 0) {
      firstMisfit_ = line;
      firstMisfitFields_ = fields_.size();
      firstMisfitSeparator_ = separatorOf(text);
    }
    return;
  }
  for (auto& [at, what] : rowProblems_) report.problem(fileName_, at, what);
}

void PlacementFile::finish(JobFileReport& report) {
  if (unnamedRows_ > JobFileReport::MAX_LISTED_PROBLEMS)
    report.note(fileName_, 0,
                "and " + std::to_string(unnamedRows_ - JobFileReport::MAX_LISTED_PROBLEMS) +
                    " more rows without a designator, left out");
  if (misfits_ > 0) {
    std::string what = "read the header as " + std::to_string(layout_.columns.size()) + " columns ";
    for (std::size_t i = 0; i < layout_.columns.size(); ++i) what += (i > 0 ? ", " : "") + layout_.columns[i].name;
    what += "; line " + std::to_string(firstMisfit_) + " has " + std::to_string(firstMisfitFields_) +
            (firstMisfitFields_ == 1 ? " field" : " fields");
    if (misfits_ > 1) what += " (" + std::to_string(misfits_) + " rows do not fit it)";
    // Looks for a name that was split at its blank: "Mid" and "X" side by side suggest "Mid X".
    // Two neighbours that are both known columns are not joined.
    for (std::size_t i = 0; i + 1 < layout_.columns.size(); ++i) {
      std::optional<LengthUnit> unit;
      const std::string joined = layout_.columns[i].name + " " + layout_.columns[i + 1].name;
      const bool taken = layout_.columns[i].column && layout_.columns[i + 1].column;
      if (!taken && columnNamed(joined, unit)) what += "; '" + joined + "' may be one column name";
    }
    if (firstMisfitSeparator_ != layout_.separator && firstMisfitSeparator_ != Separator::BLANKS)
      what += "; the header is separated by " + separatorName(layout_.separator) + ", line " +
              std::to_string(firstMisfit_) + " by " + separatorName(firstMisfitSeparator_);
    report.problem(fileName_, headerLine_, what);
  }
  if (unitAsked_)
    report.problem(fileName_, 0, "the file states no unit for X and Y: give --units=mm, --units=mil or --units=inch");
  if (options_.units) {
    std::optional<LengthUnit> stated = statedUnit_;
    // The preamble's unit is compared first, then the brackets of X, then those of Y.
    for (const Column column : {X, Y})
      if (!stated) stated = layout_.units[column];
    // unitOf prefers the file's unit, so without this problem a differing --units would be passed
    // over in silence.
    if (stated && *stated != *options_.units)
      report.problem(
          fileName_, 0,
          "the file states its unit as " + unitName(*stated) + ", --units says " + unitName(*options_.units));
  }
}

std::optional<SitePoint> PlacementFile::basePosition() const {
  // Complete only after the rows are read. --base-ref goes before --base-at.
  if (options_.baseRef) return basePart_;
  if (!options_.baseAt) return SitePoint{};
  const auto inMillimetres = [&](const NumberField& n, Column column) {
    // Unlike number(), this falls back to millimetres when no unit is known.
    return n.value * millimetresPer(n.unit.value_or(unitOf(column).value_or(LengthUnit::MM)));
  };
  return SitePoint{inMillimetres(options_.baseAt->x, X), inMillimetres(options_.baseAt->y, Y)};
}

}  // namespace chipplan
