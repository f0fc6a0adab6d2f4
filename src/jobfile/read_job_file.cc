/*
 * Reads a file in one pass, works out from its first telling lines whether it is a saved job or a
 * placement file, and hands each row to the reader of that kind. scanJobFile makes the pass for
 * both uses: readInto then fills a job or a board, readPlacementParts leaves the parts to be
 * listed. finish() comes after the pass, for what only the whole file can show. A fault in one row
 * goes into the report and does not stop the pass, so one run can list many.
 */
#include "jobfile/read_job_file.h"

#include <cctype>
#include <optional>
#include <string>
#include <type_traits>

#include "jobfile/board_mapping.h"
#include "jobfile/decoded_lines.h"
#include "jobfile/line_fields.h"
#include "jobfile/number_field.h"
#include "jobfile/saved_job.h"
#include "jobfile/type_codes.h"

namespace chipplan {

namespace {

// Lines of titles, dates and the like that may stand before the header;
// a file without a header among them is none of the formats.
constexpr long MAX_PREAMBLE_LINES = 100;
// Lines and bytes a quoted field may run over, as a multi-line description
// does; each line added splits the record again, so it stays short.
constexpr long MAX_RECORD_LINES = 50;
constexpr std::size_t MAX_RECORD_BYTES = 4 * InputFile::MAX_LINE_BYTES;

// --format is let through, since --format=job may well be said of a saved job; no other format
// leads here. The line number 0 puts the problem on the whole file.
void refuseMappingOptions(const InputFile& file, const MappingOptions& options, JobFileReport& report) {
  std::string names;
  for (const std::string& option : options.given)
    if (option != "--format") names += (names.empty() ? "" : ", ") + option;
  if (names.empty()) return;
  report.problem(file.name(), 0, "a chipplan job file takes no " + names + " (they map placement files)");
}

// Tells a designator such as U1 from a title word or a bare number: 'Total' has no digit, '100' no
// letter. The cast to unsigned char is needed because isalpha and isdigit are undefined for
// negative characters.
bool hasLetterAndDigit(std::string_view text) {
  bool letter = false, digit = false;
  for (const char c : text) {
    letter = letter || std::isalpha(static_cast<unsigned char>(c)) != 0;
    digit = digit || std::isdigit(static_cast<unsigned char>(c)) != 0;
  }
  return letter && digit;
}

// Whether the line reads as a part's row without a header: a designator,
// then `numbers` numbers.
bool rowLike(std::string_view text, std::size_t numbers, std::vector<std::string>& fields) {
  const Separator separator = separatorOf(text);
  // The field count is tested before fields[0] is read. With 2 numbers asked for, 'U1,10,20,top'
  // is a row; with 3 it is not, since 'top' is no number.
  if (!splitFields(text, separator, fields) || fields.size() < numbers + 1 || !hasLetterAndDigit(fields[0]))
    return false;
  for (std::size_t i = 1; i <= numbers; ++i)
    if (!parseNumberField(fields[i], usesDecimalComma(separator))) return false;
  return true;
}

// NAME X Y ANGLE ... separated by blanks or tabs, as mount files write it.
bool mountLike(std::string_view text, std::vector<std::string>& fields) {
  // Commas are refused here even when the fields would fit: the columns of such a row have to be
  // given with --columns.
  const Separator separator = separatorOf(text);
  return (separator == Separator::BLANKS || separator == Separator::TAB) && rowLike(text, 3, fields);
}

// "UUNITS = MILS", "VERSION = 2.0": a setting above the rows.
bool isSetting(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view word = text.substr(0, equals);
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.remove_suffix(1);
  while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.remove_prefix(1);
  if (word.empty()) return false;
  for (const char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

enum class Found { NOTHING, SAVED_JOB, PLACEMENT };

// Reads the file to its end into `saved` or `placement`, whichever its
// first lines (or --format) make it.
Found scanJobFile(InputFile& file, const MappingOptions& options, std::optional<SavedJobReader>& saved,
                  PlacementFile& placement, JobFileReport& report) {
  DecodedLines lines(file);
  const std::string name(file.name());
  const auto format = options.format;
  const bool ownColumns = !options.columns.empty();
  // rows turns true once the layout of the rows is known, and ends the search for a header. Lines
  // with a star count as comments among the rows only if one did so above them.
  bool rows = false, starComments = false;
  long rowLikeLine = 0;
  std::string line, record;
  long recordLine = 0, recordLines = 0;
  std::vector<std::string> fields;
  std::vector<std::string> comments;
  long number = 0;
  while (lines.readLine(line)) {
    ++number;
    // A view into line, which the next readLine overwrites: what has to last, as record and
    // comments, takes a copy.
    const std::string_view text = lineContent(line, number);
    // The rest of such a line is never read; nothing after it is known.
    if (line.size() > InputFile::MAX_LINE_BYTES) {
      report.problem(name, number, "line longer than " + std::to_string(InputFile::MAX_LINE_BYTES) + " bytes");
      return Found::NOTHING;
    }
    // Tested before blanks and comments are skipped, since an empty line or one beginning with '#'
    // inside quotes belongs to the field.
    if (!record.empty()) {
      // A quoted field runs on: the quotes decide, not the line ends.
      record += '\n';
      record += text;
      if (placement.closedRow(record, recordLine, report)) {
        record.clear();
      } else if (++recordLines >= MAX_RECORD_LINES || record.size() > MAX_RECORD_BYTES) {
        // The joined lines are dropped and the pass goes on with the next line as a new row. The
        // opening line counts as the first, so the 50th is the last that may close the quote.
        report.problem(name, recordLine,
                       "a quote opened on this line is not closed within " + std::to_string(MAX_RECORD_LINES) +
                           " lines or " + std::to_string(MAX_RECORD_BYTES) + " bytes");
        record.clear();
      }
      continue;
    }
    if (isBlank(text)) continue;
    if (!saved && !rows) {
      if (isComment(text) || isStarComment(text)) {
        starComments = starComments || isStarComment(text);
        placement.preamble(text, number);
        if (isComment(text) && comments.size() < MAX_BOARD_CHIPS) comments.emplace_back(text);
        continue;
      }
      if ((!format || format == PlacementFormat::JOB) && !ownColumns && isSavedJobHeader(text)) {
        saved.emplace(name, separatorOf(text));
        // A split's job names its chips in the comments above its rows.
        for (const std::string& comment : comments) saved->comment(comment);
        continue;
      }
      if (format == PlacementFormat::JOB) {
        report.problem(name, number,
                       "not a chipplan job (--format=job): the line chip,x,y,typeCode,keyFlag is missing");
        return Found::NOTHING;
      }
      if (ownColumns) {
        if (isSavedJobHeader(text) || placement.header(text, number) || placement.commentHeader()) {
          report.misuse(name, placement.headerLine() > 0 ? placement.headerLine() : number,
                        "option '--columns' is for a file without a header, and this line is one");
          return Found::NOTHING;
        }
        if (isSetting(text)) {
          placement.preamble(text, number);
          continue;
        }
        placement.headerless(format == PlacementFormat::MOUNT ? HeaderlessLayout::MOUNT : HeaderlessLayout::COLUMNS,
                             separatorOf(text));
        rows = true;
      } else if (format != PlacementFormat::MOUNT && placement.header(text, number)) {
        rows = true;
        continue;
      } else if (format != PlacementFormat::MOUNT && placement.commentHeader()) {
        // No continue here, unlike after a header line: the header stood in a comment, and this
        // line is the first row, read below. The header-less layouts go on in the same way.
        rows = true;
      } else if (isSetting(text)) {
        placement.preamble(text, number);
        continue;
      } else if (format == PlacementFormat::ALLEGRO || (!format && placement.statesAllegroUnits())) {
        placement.headerless(HeaderlessLayout::ALLEGRO, Separator::BLANKS);
        rows = true;
      } else if (format == PlacementFormat::MOUNT || (!format && mountLike(text, fields))) {
        placement.headerless(HeaderlessLayout::MOUNT, separatorOf(text));
        rows = true;
      } else {
        // Kept only for the message at the end. Two numbers are enough, as the rotation may stand
        // further on, behind a side for instance.
        if (rowLikeLine == 0 && rowLike(text, 2, fields)) rowLikeLine = number;
        placement.preamble(text, number);
        if (number < MAX_PREAMBLE_LINES) continue;
        break;
      }
    }
    if (isComment(text) || (starComments && isStarComment(text))) continue;
    if (saved) {
      saved->row(text, number, report);
    } else if (!placement.closedRow(text, number, report)) {
      record = text;
      recordLine = number;
      recordLines = 1;
    }
  }
  // The rows before the open quote still count: the file stays a placement file, and its other
  // problems are listed as well.
  if (!record.empty()) report.problem(name, recordLine, "a quote opened on this line is never closed");
  if (saved) return Found::SAVED_JOB;
  if (rows) return Found::PLACEMENT;
  if (number == 0) {
    report.problem(name, 0, "the file is empty");
  } else if (rowLikeLine > 0) {
    report.problem(name, 0,
                   "no header line names a designator, X, Y and rotation column; for rows without one, as on line " +
                       std::to_string(rowLikeLine) +
                       ", give their columns with --columns=ref,x,y,rotation,... and their unit with --units");
  } else {
    report.problem(name, 0,
                   "neither a chipplan job nor a placement file: no header line names a designator, X, Y and "
                   "rotation column, nor chip,x,y,typeCode,keyFlag");
  }
  return Found::NOTHING;
}

// Reads the file, then fills `target` (a job or a whole board) from what it
// holds.
template <typename Target>
JobFileReport readInto(InputFile& file, const MappingOptions& options, InputFile* typesFile, Target& target) {
  JobFileReport report;
  std::optional<SavedJobReader> saved;
  // Built before the kind is known, since the scan needs somewhere to put the preamble.
  PlacementFile placement(file.name(), options);
  switch (scanJobFile(file, options, saved, placement, report)) {
    case Found::SAVED_JOB:
      refuseMappingOptions(file, options, report);
      saved->finish(report, target);
      break;
    case Found::PLACEMENT: {
      placement.finish(report);
      std::optional<TypeCodes> types;
      // Read only for a placement file and only after the pass, so a saved job never touches the
      // types file.
      if (typesFile != nullptr) types = readTypeCodes(*typesFile, report);
      const TypeCodes* codes = types ? &*types : nullptr;
      const std::string_view typesName = typesFile != nullptr ? typesFile->name() : "";
      // The branch not taken is not compiled for this Target, so neither function has to accept
      // the other's.
      if constexpr (std::is_same_v<Target, WholeBoard>)
        placeBoard(placement, options, codes, typesName, report, target);
      else
        placeChips(placement, options, codes, typesName, report, target);
      break;
    }
    case Found::NOTHING: break;
  }
  return report;
}

}  // namespace

JobFileReport readJobFile(InputFile& file, const MappingOptions& options, InputFile* typesFile, PlacementJob& job) {
  return readInto(file, options, typesFile, job);
}

JobFileReport readWholeBoard(InputFile& file, const MappingOptions& options, InputFile* typesFile, WholeBoard& board) {
  return readInto(file, options, typesFile, board);
}

void readPlacementParts(InputFile& file, const MappingOptions& options, PlacementFile& placement,
                        JobFileReport& report) {
  std::optional<SavedJobReader> saved;
  // Must come before the scan: the rows are taken in as they are read, and those left out then
  // could not be listed afterwards.
  placement.keepAllParts();
  switch (scanJobFile(file, options, saved, placement, report)) {
    case Found::SAVED_JOB:
      report.misuse(file.name(), 0, "a chipplan job file has no parts to list (--list-parts reads placement files)");
      break;
    case Found::PLACEMENT: placement.finish(report); break;
    case Found::NOTHING: break;
  }
}

}  // namespace chipplan
