// chipplan's own job file: the job as reviewed, for replaying it. A small
// CSV that a spreadsheet or an editor writes as well:
//
//   # comment lines start with "#"
//   chip,x,y,typeCode,keyFlag
//   0,35,16,0,0          the base hole (its typeCode and keyFlag may be left empty)
//   1,40,30,12,0         chip 1 ... in the review table's numbering, in order
//
// x and y in table units, keyFlag 0 key up and 1 key down. Reals are written
// in their shortest text that reads back as the same real. A count typed
// below 1 has no chip rows; it stands alone after row 0, as "-3,,,,".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "job/placement_job.h"
#include "jobfile/board_mapping.h"
#include "jobfile/job_file_report.h"
#include "jobfile/line_fields.h"
#include "ports/output_file.h"

namespace chipplan {

inline constexpr std::string_view SAVED_JOB_HEADER = "chip,x,y,typeCode,keyFlag";

// The whole file for the job's count, base hole and chips; a chip's
// designator, where there is one (designators[k - 1] for chip k), stands
// in a comment line "# chip k: U17" above the rows.
std::string savedJobText(const PlacementJob& job, std::span<const std::string> designators = {});

// Writes that text to `name`, replacing the file whole at close.
void saveJob(const PlacementJob& job, OutputFile& file, std::string_view name);

// Whether a line is the header of a job file: its names in any case, with
// blanks, hyphens and underscores anywhere, under any separator.
bool isSavedJobHeader(std::string_view line);

// Reads the rows that follow the header, one at a time.
class SavedJobReader {
 public:
  SavedJobReader(std::string_view fileName, Separator separator) : fileName_(fileName), separator_(separator) {}

  void row(std::string_view text, long line, JobFileReport& report);
  // A comment line of the file: "# chip 3: U17" names chip 3 for a whole
  // board; any other says nothing.
  void comment(std::string_view text);
  // Sets the job's count, base hole and chips when the report has no
  // problem; a missing base row is one.
  void finish(JobFileReport& report, PlacementJob& job) const;
  // The same for a whole board, of up to MAX_BOARD_CHIPS chips.
  void finish(JobFileReport& report, WholeBoard& board) const;

 private:
  std::optional<double> real(const std::string& field, std::string_view what, long line, JobFileReport& report) const;

  std::string fileName_;
  Separator separator_;
  std::vector<std::string> fields_;
  // The next row's chip number; -1 before the base row.
  int next_ = -1;
  std::optional<Int16> lowCount_;
  // Row k at [k]; rows past those of a whole board are only counted.
  std::vector<SitePoint> sites_;
  std::vector<ChipSetup> setups_;
  // designators_[k] names chip k where a comment does.
  std::vector<std::string> designators_;
};

}  // namespace chipplan
