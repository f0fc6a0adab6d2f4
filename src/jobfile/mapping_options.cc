/*
 * Turns the value texts of the mapping options into fields of MappingOptions and answers later
 * questions from those fields. setMappingOption picks a branch by name, checks the value, stores
 * it and, only on success, records the option in `given`; a wrong value comes back as the message
 * to show. Whether repeat and pitch, or columns and format, agree is left to mappingOptionsError,
 * which belongs after the last option is set. panelName and panelPart convert between a designator
 * with its occurrence and the written name, and isChip applies the chosen patterns.
 */
#include "jobfile/mapping_options.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "jobfile/glob_match.h"
#include "jobfile/line_fields.h"

namespace chipplan {

namespace {

// In the order of PlacementFormat: a position here is cast to the enum when the format option is
// read, and the enum is an index here when an error names the format. A name added or moved in one
// place needs the same in the other.
constexpr std::string_view FORMAT_NAMES[] = {"job", "csv", "aligned", "mount", "allegro"};

constexpr std::string_view COLUMN_WORDS[] = {"ref", "x", "y", "rotation", "value", "package", "side", "code", "-"};

// "X,Y": two numbers, with unit suffixes where `units`; numbers as the
// dialogue reads them, as a saved job holds them.
std::optional<FilePoint> pointOf(std::string_view text, bool units) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = parseTypedNumberField(text.substr(0, comma));
  const auto y = parseTypedNumberField(text.substr(comma + 1));
  // A unit that is not wanted refuses the whole point rather than being dropped: "1mm,2" gives
  // none for a base hole, while "12.5,-3mil" is taken for a base position.
  if (!x || !y || (!units && (x->unit || y->unit))) return std::nullopt;
  return FilePoint{*x, *y};
}

std::string wrong(std::string_view what, std::string_view value, std::string_view hint) {
  return "invalid " + std::string(what) + " '" + std::string(value) + "' (" + std::string(hint) + ")";
}

// Collects the words in a local list and stores it only once every check has passed, so a refused
// value leaves the earlier columns as they were. An empty word is not among COLUMN_WORDS, so
// "ref,,x" and a trailing comma are refused.
std::optional<std::string> setColumns(MappingOptions& options, std::string_view value) {
  const std::string hint = "names such as ref,x,y,rotation,value,package,side,code, or - for a column to skip";
  std::vector<std::string> columns;
  for (std::size_t start = 0;;) {
    // With no further comma, npos is cut down to the text's size, which both ends the last word
    // and lets the loop stop below.
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string_view word = value.substr(start, comma - start);
    if (std::find(std::begin(COLUMN_WORDS), std::end(COLUMN_WORDS), word) == std::end(COLUMN_WORDS))
      return wrong("columns", value, hint);
    // "-" may repeat, as several columns can be skipped; any other word twice would leave two
    // columns for one meaning.
    if (word != "-" && std::find(columns.begin(), columns.end(), word) != columns.end())
      return "invalid columns '" + std::string(value) + "' ('" + std::string(word) + "' twice)";
    columns.emplace_back(word);
    if (comma == value.size()) break;
    start = comma + 1;
  }
  for (const char* needed : {"ref", "x", "y", "rotation"})
    if (std::find(columns.begin(), columns.end(), needed) == columns.end())
      return "invalid columns '" + std::string(value) + "' (ref, x, y and rotation are needed)";
  options.columns = std::move(columns);
  return std::nullopt;
}

}  // namespace

std::string sideName(BoardSide side) { return side == BoardSide::TOP ? "top" : "bottom"; }

std::optional<std::string> setMappingOption(MappingOptions& options, std::string_view name, std::string_view value) {
  if (name == "chips") {
    // A later list replaces the earlier patterns instead of adding to them. Patterns are stored as
    // they are read, so "U*," is refused with "U*" already in the list.
    options.chipPatterns.clear();
    for (std::size_t start = 0;;) {
      const std::size_t comma = std::min(value.find(',', start), value.size());
      const std::string_view pattern = value.substr(start, comma - start);
      if (pattern.empty()) return wrong("chip patterns", value, "globs such as U*,IC? separated by commas");
      options.chipPatterns.emplace_back(pattern);
      if (comma == value.size()) break;
      start = comma + 1;
    }
  } else if (name == "side") {
    if (value != "top" && value != "bottom") return wrong("side", value, "top or bottom");
    options.side = value == "top" ? BoardSide::TOP : BoardSide::BOTTOM;
  } else if (name == "scale") {
    const auto scale = parseNumberField(value);
    if (!scale || scale->unit || !(scale->value > 0))
      return wrong("scale", value, "table units per millimetre, a number above 0");
    options.scale = scale->value;
  } else if (name == "base-ref" || name == "base-at") {
    // Looks at the other option of the pair, so giving the same one again just replaces its value.
    const bool other = name == "base-ref" ? options.baseAt.has_value() : options.baseRef.has_value();
    if (other) return std::string("options '--base-ref' and '--base-at' exclude each other");
    if (name == "base-ref") {
      if (value.empty()) return wrong("base designator", value, "a designator such as H1");
      options.baseRef = std::string(value);
    } else {
      options.baseAt = pointOf(value, true);
      if (!options.baseAt) return wrong("base position", value, "X,Y in the file's units, such as 12.5,30");
    }
  } else if (name == "base-hole") {
    const auto hole = pointOf(value, false);
    if (!hole) return wrong("base hole", value, "X,Y in table units, such as 10,10");
    options.baseHole = {hole->x.value, hole->y.value};
  } else if (name == "rotate") {
    constexpr std::string_view TURNS[] = {"0", "90", "180", "270"};
    const auto turn = std::find(std::begin(TURNS), std::end(TURNS), value);
    if (turn == std::end(TURNS)) return wrong("rotation", value, "0, 90, 180 or 270");
    // The position in TURNS times 90 is the angle: "270" stands at 3 and gives 270. As texts are
    // compared, "90.0" is refused.
    options.rotation = static_cast<int>(turn - std::begin(TURNS)) * 90;
  } else if (name == "bottom-x") {
    if (value != "negated") return wrong("bottom X", value, "negated, for a file that wrote it so");
    options.bottomXNegated = true;
  } else if (name == "skip-unplaceable") {
    options.skipUnplaceable = true;
  } else if (name == "panel") {
    options.panel = true;
  } else if (name == "repeat") {
    // NXxNY: whole numbers from 1, as many copies in all as a board holds chips.
    const std::size_t cross = value.find('x');
    const auto count = [](std::string_view text) -> std::optional<int> {
      const auto n = shortDecimal(text);
      // An empty optional compares below 1, so a text that is no short number and a count of 0
      // both end as none.
      return n >= 1 ? n : std::nullopt;
    };
    const auto across = cross == std::string_view::npos ? std::nullopt : count(value.substr(0, cross));
    const auto up = cross == std::string_view::npos ? std::nullopt : count(value.substr(cross + 1));
    // Each count is at most 9999, so the product stays below 100 million and fits a 32-bit int
    // before it is compared. 40x25 is exactly 1000 and taken, 40x40 is 1600 and refused.
    if (!across || !up || *across * *up > 1000)
      return wrong("repeat", value, "NXxNY copies across and up, such as 3x2, 1000 in all at most");
    options.repeat = std::pair(*across, *up);
  } else if (name == "pitch") {
    const auto pitch = pointOf(value, false);
    if (!pitch) return wrong("pitch", value, "DX,DY in table units, such as 60,45");
    options.pitch = SitePoint{pitch->x.value, pitch->y.value};
  } else if (name == "format") {
    const auto format = std::find(std::begin(FORMAT_NAMES), std::end(FORMAT_NAMES), value);
    if (format == std::end(FORMAT_NAMES)) return wrong("format", value, "job, csv, aligned, mount or allegro");
    options.format = static_cast<PlacementFormat>(format - std::begin(FORMAT_NAMES));
  } else if (name == "columns") {
    if (const auto error = setColumns(options, value)) return error;
  } else if (name == "units") {
    // unitNamed knows more spellings, such as "mils" or "MM"; this check keeps the option to
    // three, each of which the lookup finds.
    if (value != "mm" && value != "mil" && value != "inch") return wrong("units", value, "mm, mil or inch");
    options.units = unitNamed(value);
  } else {
    return "unrecognized option '--" + std::string(name) + "'";
  }
  noteMappingOption(options, name);
  return std::nullopt;
}

// An option given twice keeps its first place, so this adds no duplicates. The name is not checked
// against the known options.
void noteMappingOption(MappingOptions& options, std::string_view name) {
  const std::string option = "--" + std::string(name);
  if (std::find(options.given.begin(), options.given.end(), option) == options.given.end())
    options.given.push_back(option);
}

std::optional<std::string> mappingOptionsError(const MappingOptions& options) {
  // Tested here and not while a value is parsed, because either of the two may come first.
  if (options.repeat.has_value() != options.pitch.has_value())
    return std::string("options '--repeat' and '--pitch' go together: NXxNY copies, DX,DY apart");
  const auto format = options.format;
  if (!options.columns.empty() && format && format != PlacementFormat::MOUNT)
    return std::string("option '--columns' is for a file without a header, not --format=") +
           std::string(FORMAT_NAMES[static_cast<int>(*format)]);
  return std::nullopt;
}

std::string panelName(std::string_view designator, long occurrence) {
  return occurrence <= 1 ? std::string(designator) : std::string(designator) + "@" + std::to_string(occurrence);
}

// Undoes panelName by splitting at the last "@": "A@B@3" gives A@B and 3. A name that does not fit
// comes back whole as occurrence 1. The view points into the caller's text, which must outlive the
// result.
std::pair<std::string_view, long> panelPart(std::string_view name) {
  const std::size_t at = name.rfind('@');
  if (at == std::string_view::npos || at == 0) return {name, 1};
  const std::string_view digits = name.substr(at + 1);
  const auto occurrence = shortDecimal(digits);
  // Empty digits give no occurrence, so digits[0] is read only when there is one. panelName writes
  // no leading zero, so "H1@02" stays a name of its own.
  if (!occurrence || digits[0] == '0') return {name, 1};
  return {name.substr(0, at), *occurrence};
}

bool isChip(const MappingOptions& options, std::string_view designator) {
  if (options.chipPatterns.empty()) {
    // The class letters are those before the first digit: U1 and U201 are
    // chips, UART1 and USB1 are not.
    std::size_t letters = 0;
    while (letters < designator.size() && std::isalpha(static_cast<unsigned char>(designator[letters]))) ++letters;
    // The size is checked before the next character is read: "U" alone has no digit after it and
    // is no chip. Case counts, so "u1" is none either.
    return designator.substr(0, letters) == "U" && letters < designator.size() &&
           std::isdigit(static_cast<unsigned char>(designator[letters]));
  }
  return std::any_of(options.chipPatterns.begin(), options.chipPatterns.end(),
                     [&](const std::string& pattern) { return globMatches(pattern, designator); });
}

}  // namespace chipplan
