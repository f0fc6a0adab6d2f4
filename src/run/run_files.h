// The files a run reads and writes, declared once: each row names the
// option, its line of --help, whether the run reads or writes the file and
// when, and what the file is called when no option names it. The command
// line, the run's options and ports, the target checks, the same-file
// checks and the commit all loop over this table; adding a file is a row
// here and its reader or writer in the script.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ports/input_file.h"
#include "ports/output_file.h"
#include "snapshot/snapshot.h"
#include "text/joined_text.h"

namespace chipplan {

enum class RunFile { JOB, TYPES, SAVED_JOB, PROGRAM, SNAPSHOT, SHEET, SPLIT };
inline constexpr std::size_t RUN_FILE_COUNT = 7;

// Which port a file has, and when a written one reaches its target.
enum class FileUse {
  // An InputFile, opened before anything starts.
  READ,
  // An OutputFile that is whole as soon as its writer closes it: the
  // operator's work, kept even when the run stops later.
  WRITTEN_AT_CLOSE,
  // An OutputFile whose bytes wait for the run's one commit.
  WRITTEN_AT_COMMIT,
};

// Where --help lists the option.
enum class HelpPlace { RUN, JOB, MAPPING };

struct RunFileRow {
  RunFile file;
  // The long option, without "--", and the name of its value.
  const char* option;
  const char* value;
  // What --help says of it; each line after the first starts under the
  // first one's text.
  std::string_view help;
  HelpPlace helpPlace;
  FileUse use;
  // Written files are checked before the first question, and those of the
  // commit written, by rank, lowest first: the program, then the sheet, and
  // the picture last.
  int writeRank = 0;
  // A placement file's mapping: the option needs the job's, and a saved job
  // refuses it.
  bool mapsPlacement = false;
  // The program's own name for the file when no option names it, and what
  // the usage errors call the file then; empty for a file that exists only
  // when named.
  std::string_view ownName = {};
  std::string_view ownNameIs = {};
  // The option names a prefix, and the files are PREFIX-1.csv, PREFIX-2.csv
  // and so on (familyMember), up to MAX_FAMILY_FILES of them, all created,
  // written and closed through the one port and committed together.
  bool family = false;
};

// As many as the jobs of a whole board can be: 1,000 chips, 30 a job.
inline constexpr int MAX_FAMILY_FILES = 34;

inline std::string familyMember(std::string_view prefix, int k) {
  return std::string(prefix) + "-" + std::to_string(k) + ".csv";
}

// The options another row's help names, defined once for both.
inline constexpr char JOB_OPTION[] = "job";
inline constexpr char SAVED_JOB_OPTION[] = "save-job";
inline constexpr char SHEET_OPTION[] = "sheet";
inline constexpr char SPLIT_OPTION[] = "split";

inline constexpr auto JOB_HELP = joinedText("take the job from FILE instead of asking: a job saved\nby --",
                                            SAVED_JOB_OPTION, ", or a CAD tool's placement file");
inline constexpr auto SHEET_HELP = joinedText(
    "also write the job sheet, one HTML page with the board,\n"
    "the numbered route and the program, to FILE; with --",
    SPLIT_OPTION, ",\nthe whole board's sheet, every job on one drawing");
inline constexpr auto SPLIT_HELP = joinedText("split the --", JOB_OPTION,
                                              " board into the fewest jobs of at most 30\n"
                                              "chips with the least table travel, saved as PREFIX-1.csv,\n"
                                              "PREFIX-2.csv, ...; nothing else is planned, and only the\n"
                                              "board's --",
                                              SHEET_OPTION, " is written beside them");

// In the order the command line shows them: --help and the usage errors.
inline constexpr std::array<RunFileRow, RUN_FILE_COUNT> RUN_FILES = {{
    {.file = RunFile::JOB,
     .option = JOB_OPTION,
     .value = "FILE",
     .help = JOB_HELP,
     .helpPlace = HelpPlace::JOB,
     .use = FileUse::READ},
    {.file = RunFile::TYPES,
     .option = "types",
     .value = "FILE",
     .help = "type codes: lines PATTERN,CODE[,ROTATION]",
     .helpPlace = HelpPlace::MAPPING,
     .use = FileUse::READ,
     .mapsPlacement = true},
    {.file = RunFile::SAVED_JOB,
     .option = SAVED_JOB_OPTION,
     .value = "FILE",
     .help = "save the job to FILE when the review ends",
     .helpPlace = HelpPlace::JOB,
     .use = FileUse::WRITTEN_AT_CLOSE,
     .writeRank = 3},
    {.file = RunFile::PROGRAM,
     .option = "program",
     .value = "FILE",
     .help = "also write the table program to FILE",
     .helpPlace = HelpPlace::RUN,
     .use = FileUse::WRITTEN_AT_COMMIT,
     .writeRank = 1},
    {.file = RunFile::SNAPSHOT,
     .option = "snapshot",
     .value = "FILE",
     .help = "save the picture to FILE instead of qorv.bmp",
     .helpPlace = HelpPlace::RUN,
     .use = FileUse::WRITTEN_AT_COMMIT,
     .writeRank = 4,
     .ownName = SNAPSHOT_FILE_NAME,
     .ownNameIs = "the picture"},
    {.file = RunFile::SHEET,
     .option = SHEET_OPTION,
     .value = "FILE",
     .help = SHEET_HELP,
     .helpPlace = HelpPlace::RUN,
     .use = FileUse::WRITTEN_AT_COMMIT,
     .writeRank = 2},
    {.file = RunFile::SPLIT,
     .option = SPLIT_OPTION,
     .value = "PREFIX",
     .help = SPLIT_HELP,
     .helpPlace = HelpPlace::JOB,
     .use = FileUse::WRITTEN_AT_COMMIT,
     .writeRank = 5,
     .family = true},
}};

constexpr const RunFileRow& runFileRow(RunFile file) { return RUN_FILES[static_cast<std::size_t>(file)]; }

static_assert(
    [] {
      for (std::size_t i = 0; i < RUN_FILES.size(); ++i)
        if (RUN_FILES[i].file != static_cast<RunFile>(i)) return false;
      return true;
    }(),
    "each row stands at its file's place");

inline constexpr std::size_t WRITTEN_FILE_COUNT = [] {
  std::size_t written = 0;
  for (const RunFileRow& row : RUN_FILES) written += row.use != FileUse::READ;
  return written;
}();

// The files that are written, by their rank.
inline constexpr std::array<RunFile, WRITTEN_FILE_COUNT> WRITTEN_FILES = [] {
  std::array<RunFile, WRITTEN_FILE_COUNT> order{};
  for (const RunFileRow& row : RUN_FILES)
    if (row.use != FileUse::READ) order.at(static_cast<std::size_t>(row.writeRank - 1)) = row.file;
  return order;
}();

static_assert(
    [] {
      for (std::size_t i = 0; i < WRITTEN_FILES.size(); ++i)
        if (RUN_FILES[static_cast<std::size_t>(WRITTEN_FILES[i])].writeRank != static_cast<int>(i) + 1) return false;
      return true;
    }(),
    "each written file has a rank of its own, from 1 up");

// One value for each file of the table, such as the path an option gave.
template <typename T>
class PerRunFile {
 public:
  T& operator[](RunFile file) { return items_[static_cast<std::size_t>(file)]; }
  const T& operator[](RunFile file) const { return items_[static_cast<std::size_t>(file)]; }

 private:
  std::array<T, RUN_FILE_COUNT> items_{};
};

// The ports of a run's files: one for every row, whether or not the options
// name its file, and the commit that writes the files that wait for it.
class RunFilePorts {
 public:
  virtual ~RunFilePorts() = default;
  // The port of a row that is read.
  virtual InputFile& input(RunFile file) = 0;
  // The port of a row that is written.
  virtual OutputFile& output(RunFile file) = 0;
  // Writes the files of the commit closed so far, all together.
  virtual void commit() = 0;
};

}  // namespace chipplan
