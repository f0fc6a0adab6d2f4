#include "jobfile/read_job_file.h"

#include <optional>
#include <string>

#include "jobfile/board_mapping.h"
#include "jobfile/line_fields.h"
#include "jobfile/placement_file.h"
#include "jobfile/saved_job.h"
#include "jobfile/type_codes.h"

namespace chipplan {

namespace {

// Lines of titles, dates and the like that may stand before the header;
// a file without a header among them is none of the formats.
constexpr long MAX_PREAMBLE_LINES = 100;

void refuseMappingOptions(const InputFile& file, const MappingOptions& options, JobFileReport& report) {
  if (options.given.empty()) return;
  std::string names;
  for (const std::string& option : options.given) names += (names.empty() ? "" : ", ") + option;
  report.problem(file.name(), 0, "a chipplan job file takes no " + names + " (they map placement files)");
}

}  // namespace

JobFileReport readJobFile(InputFile& file, const MappingOptions& options, InputFile* typesFile, PlacementJob& job) {
  JobFileReport report;
  std::optional<SavedJobReader> saved;
  PlacementFile placement(file.name(), options);
  bool placementHeader = false;
  std::string line;
  long number = 0;
  while (file.readLine(line)) {
    ++number;
    const std::string_view text = lineContent(line, number);
    // The rest of such a line is never read; nothing after it is known.
    if (line.size() > InputFile::MAX_LINE_BYTES) {
      report.problem(file.name(), number, "line longer than " + std::to_string(InputFile::MAX_LINE_BYTES) + " bytes");
      return report;
    }
    if (isBlank(text)) continue;
    const bool headerFound = saved || placementHeader;
    if (!headerFound && isComment(text)) {
      placement.preamble(text);
      continue;
    }
    if (!headerFound) {
      if (isSavedJobHeader(text)) {
        saved.emplace(file.name(), separatorOf(text));
        continue;
      }
      if (placement.header(text)) {
        placementHeader = true;
        continue;
      }
      placementHeader = placement.commentHeader();
      if (!placementHeader) {
        placement.preamble(text);
        if (number < MAX_PREAMBLE_LINES) continue;
        break;
      }
    }
    if (isComment(text)) continue;
    if (saved)
      saved->row(text, number, report);
    else
      placement.row(text, number, report);
  }
  if (saved) {
    refuseMappingOptions(file, options, report);
    saved->finish(report, job);
  } else if (placementHeader) {
    std::optional<TypeCodes> types;
    if (typesFile != nullptr) types = readTypeCodes(*typesFile, report);
    placeChips(placement, options, types ? &*types : nullptr, typesFile != nullptr ? typesFile->name() : "", report,
               job);
  } else {
    report.problem(file.name(), 0,
                   number == 0 ? "the file is empty"
                               : "neither a chipplan job nor a placement file: no header line names a designator, X, "
                                 "Y and rotation column, nor chip,x,y,typeCode,keyFlag");
  }
  return report;
}

}  // namespace chipplan
