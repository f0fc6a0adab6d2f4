/*
 * Splits a whole board into several saved jobs and tells of the result, on the console or as a
 * column of a part list. splitForListing and splitJobFile read the board and hand its sites to
 * splitBoard; the BoardSplit that comes back names chips by their zero-based index in board.chips,
 * so board and split travel together through the later steps. splitJobFile settles its refusals
 * and target checks first, then splits, writes the job files and the sheet if one is asked for,
 * commits, and reports last.
 */
#include "run/split_run.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "job/fatal_stop.h"
#include "jobfile/saved_job.h"
#include "run/command_line.h"
#include "run/job_from_file.h"
#include "sheet/board_sheet.h"
#include "split/sweep_split.h"
#include "text/cp866.h"
#include "text/number_format.h"
#include "text/round_trip_text.h"
#include "text/utf8.h"

namespace chipplan {

namespace {

// The report is put together in code page 866, so its fixed words are converted here, while
// designators and file names go through shownDesignator before they join them.
constexpr std::string_view SPLIT_HEADING = "Разбиение платы на задания: микросхем "_cp866;
constexpr std::string_view JOBS_WORD = ", заданий "_cp866;
constexpr std::string_view JOB_WORD = "Задание "_cp866;
constexpr std::string_view CHIPS_WORD = "): микросхем "_cp866;
constexpr std::string_view TRAVEL_WORD = ", путь стола "_cp866;
constexpr std::string_view DESIGNATORS_WORD = "  обозначения: "_cp866;
constexpr std::string_view NUMBERS_WORD = "  номера в файле: "_cp866;
constexpr std::string_view TYPES_WORD = "  коды типов: "_cp866;
constexpr std::string_view TOTAL_LABEL = "Общий путь стола : "_cp866;
constexpr std::string_view BOUND_LABEL = "Нижняя граница   : "_cp866;
constexpr std::string_view GAP_WORD = "  (не более чем на "_cp866;
constexpr std::string_view GAP_END = "% выше оптимума)"_cp866;
constexpr std::string_view SIMPLEST_LABEL = "Простое разбиение по порядку файла : "_cp866;
constexpr std::string_view UNPROVED_WORD = "  (путь не доказан кратчайшим)"_cp866;
// Lists of chips are wrapped before this column.
constexpr std::size_t LIST_WIDTH = 78;

// A designator in code page 866: what it lacks, and control characters,
// shown as "?".
std::string shownDesignator(std::string_view utf8) {
  std::string shown;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Sequence sequence = utf8SequenceAt(utf8, pos);
    // A malformed sequence becomes -1, which falls under the test for control characters below, so
    // one comparison turns both into "?".
    const int byte = sequence.status == Utf8Status::VALID ? cp866FromCodePoint(sequence.codePoint) : -1;
    shown += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
    // A malformed byte is passed over singly, so decoding starts again at the very next byte.
    pos += sequence.status == Utf8Status::VALID ? sequence.length : 1;
  }
  return shown;
}

std::string length(double value) { return std::string(formatReal(value, 0, 0)); }

// Words laid out after `label`, wrapped under its end.
void appendList(std::string& text, std::string_view label, const std::vector<std::string>& words) {
  // Sizes in bytes serve as columns here because the words are already one byte a character.
  std::string line(label);
  const std::size_t indent = 2;
  bool first = true;
  for (const std::string& word : words) {
    // The 1 is the space between words: 70 columns and a word of 7 make 78 and stay, while a word
    // of 8 moves down. The first word of a line is exempt, so an overlong one is printed whole.
    if (!first && line.size() + 1 + word.size() > LIST_WIDTH) {
      text += line + '\n';
      line.assign(indent * 2, ' ');
      first = true;
    }
    line += (first ? "" : " ") + word;
    first = false;
  }
  text += line + '\n';
}

// Designators name the chips only when every chip has one; else their
// numbers in the file do.
bool everyChipNamed(const WholeBoard& board) {
  return std::all_of(board.chips.begin(), board.chips.end(), [](const MappedChip& c) { return !c.designator.empty(); });
}

std::vector<SitePoint> chipSites(const WholeBoard& board) {
  std::vector<SitePoint> sites;
  for (const MappedChip& chip : board.chips) sites.push_back(chip.at);
  return sites;
}

}  // namespace

BoardJobs boardJobs(const WholeBoard& board, const BoardSplit& split) {
  BoardJobs jobs{board.baseHole, {}, {}, split.total, split.bound};
  const bool named = everyChipNamed(board);
  for (std::size_t k = 0; k < board.chips.size(); ++k) {
    const MappedChip& chip = board.chips[k];
    jobs.chips.push_back(
        {chip.at, named ? chip.designator : std::to_string(k + 1), chip.setup.typeCode, chip.setup.keyFlag});
  }
  for (const SplitJob& job : split.jobs) {
    BoardJob& sheetJob = jobs.jobs.emplace_back();
    // Taken from job.order, the way the table goes, where the saved files and the report use
    // job.chips.
    for (const int chip : job.order) sheetJob.chips.push_back(static_cast<std::size_t>(chip));
    sheetJob.travel = job.travel;
  }
  return jobs;
}

BoardSheetFacts boardSheetFacts(const RunOptions& options, std::int64_t runTime) {
  return {runTime, CHIPPLAN_VERSION, options.files[RunFile::JOB], options.pathOf(RunFile::SPLIT)};
}

std::string splitReport(const WholeBoard& board, const BoardSplit& split, const std::string& prefix) {
  std::string text(SPLIT_HEADING);
  text += std::to_string(board.chips.size()) + std::string(JOBS_WORD) + std::to_string(split.jobs.size()) + '\n';
  const bool named = everyChipNamed(board);
  for (std::size_t k = 0; k < split.jobs.size(); ++k) {
    const SplitJob& job = split.jobs[k];
    text += std::string(JOB_WORD) + std::to_string(k + 1) + " (" +
            shownDesignator(familyMember(prefix, static_cast<int>(k) + 1)) + std::string(CHIPS_WORD) +
            std::to_string(job.chips.size()) + std::string(TRAVEL_WORD) + length(job.travel) +
            (job.proved ? "" : std::string(UNPROVED_WORD)) + '\n';
    std::vector<std::string> chips;
    // The set drops repeated codes and sorts them by value: chips with 12, 7.5 and 12 give "7.5
    // 12".
    std::set<double> codes;
    for (const int chip : job.chips) {
      const MappedChip& c = board.chips[static_cast<std::size_t>(chip)];
      chips.push_back(named ? shownDesignator(c.designator) : std::to_string(chip + 1));
      codes.insert(c.setup.typeCode);
    }
    appendList(text, named ? DESIGNATORS_WORD : NUMBERS_WORD, chips);
    std::vector<std::string> codeTexts;
    for (const double code : codes) codeTexts.push_back(roundTripText(code));
    appendList(text, TYPES_WORD, codeTexts);
  }
  text += std::string(TOTAL_LABEL) + length(split.total) + '\n';
  text += std::string(BOUND_LABEL) + length(split.bound);
  // A bound of zero would be a division by zero, so the gap is left out then. A total of 420 over
  // a bound of 400 gives 100 * 20 / 400 = 5.0.
  if (split.bound > 0) {
    const double gap = 100 * (split.total - split.bound) / split.bound;
    text += std::string(GAP_WORD) + std::string(formatReal(gap, 0, 1)) + std::string(GAP_END);
  }
  text += '\n';
  text += std::string(SIMPLEST_LABEL) + length(split.simplestTotal) + '\n';
  return text;
}

std::string splitJobText(const WholeBoard& board, const SplitJob& job) {
  PlacementJob placed;
  placed.chipCount = static_cast<Int16>(job.chips.size());
  // Slot 0 belongs to the base hole, so the job's chip k goes to slot k + 1. The job's size has to
  // fit the Int16 count above.
  placed.sites[0] = board.baseHole;
  std::vector<std::string> designators;
  for (std::size_t k = 0; k < job.chips.size(); ++k) {
    const MappedChip& chip = board.chips[static_cast<std::size_t>(job.chips[k])];
    placed.sites[static_cast<int>(k) + 1] = chip.at;
    placed.setups[static_cast<int>(k) + 1] = chip.setup;
    // An empty designator is passed on too, which keeps this list in step with the chips.
    designators.push_back(chip.designator);
  }
  return savedJobText(placed, designators);
}

void addJobColumn(std::vector<std::string>& lines, const WholeBoard& board, const BoardSplit& split) {
  // Job numbers from 1, as in the file names and the report, keyed by the designator the chip has
  // on the board.
  std::map<std::string, std::size_t> jobOf;
  for (std::size_t k = 0; k < split.jobs.size(); ++k)
    for (const int chip : split.jobs[k].chips) jobOf[board.chips[static_cast<std::size_t>(chip)].designator] = k + 1;
  // A part's chips are its occurrence on a panel in every copy, named as
  // the board names them: copy c of occurrence n of m is number c·m + n.
  const auto designatorOf = [](const std::string& line) { return line.substr(0, line.find('\t')); };
  // The totals are counted in a pass of their own, because the number of a copy depends on how
  // often the designator occurs in the whole list.
  std::map<std::string, long> occurrences, seen;
  for (std::size_t i = 1; i < lines.size(); ++i) ++occurrences[designatorOf(lines[i])];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 0) {
      lines[i] += "\tjob";
      continue;
    }
    const std::string designator = designatorOf(lines[i]);
    const long occurrence = ++seen[designator], count = occurrences[designator];
    std::string jobs;
    // For the second of two lines with one designator the numbers tried are 2, 4, 6 and so on. The
    // first name the board does not have ends the search, so no count of copies is needed.
    for (long copy = 0;; ++copy) {
      const auto job = jobOf.find(panelName(designator, copy * count + occurrence));
      if (job == jobOf.end()) break;
      jobs += (jobs.empty() ? "" : ",") + std::to_string(job->second);
    }
    // The tab is added even when no job was found, so the rows keep the same number of columns as
    // the header.
    lines[i] += "\t" + jobs;
  }
}

int splitForListing(const RunPorts& ports, const RunOptions& options, WholeBoard& board, BoardSplit& split) {
  // The list's reading has told the file's notes.
  if (const int code = readWholeBoardFromFile(board, ports, options, FileNotes::TOLD); code != 0) return code;
  // A board without chips is no error for a listing: `split` stays as the caller passed it and the
  // code is 0, where splitJobFile refuses such a board.
  if (!board.chips.empty()) split = splitBoard(board.baseHole, chipSites(board));
  return 0;
}

int splitJobFile(const RunPorts& ports, const RunOptions& options) {
  WholeBoard board;
  if (const int code = readWholeBoardFromFile(board, ports, options); code != 0) return code;
  const std::string prefix = options.pathOf(RunFile::SPLIT);
  const std::string& jobName = options.pathOf(RunFile::JOB);
  if (board.chips.empty()) {
    ports.diagnostics.line(stopLine(jobName + ": no chips to split", JOB_FILE_REFUSED));
    return JOB_FILE_REFUSED;
  }
  const std::vector<SitePoint> chips = chipSites(board);
  // The number of jobs is worked out ahead of the split, so the file names can be examined before
  // any splitting is done. It has to agree with the number of jobs splitBoard makes, since the
  // files written later are named by that.
  const int jobs = jobsFor(static_cast<int>(chips.size()), MAX_CHIPS);

  OutputFile& files = ports.files.output(RunFile::SPLIT);
  // A job file left from an earlier split into more jobs would be taken
  // for one of this split's.
  for (int k = jobs + 1; k <= MAX_FAMILY_FILES; ++k)
    if (files.exists(familyMember(prefix, k))) {
      // With three jobs the numbers from 4 up are looked for, and the first file found ends the
      // run.
      ports.diagnostics.line("chipplan: " + familyMember(prefix, k) +
                             " is left from an earlier split into more jobs; remove it, or choose another --" +
                             SPLIT_OPTION + " prefix");
      return USAGE_EXIT_CODE;
    }
  // A target that cannot be written shows up here, before the split is computed and the first file
  // is begun.
  for (int k = 1; k <= jobs; ++k) files.check(familyMember(prefix, k));
  if (options.names(RunFile::SHEET)) ports.files.output(RunFile::SHEET).check(options.pathOf(RunFile::SHEET));

  const BoardSplit split = splitBoard(board.baseHole, chips);
  for (std::size_t k = 0; k < split.jobs.size(); ++k)
    writeWholeFile(files, familyMember(prefix, static_cast<int>(k) + 1), splitJobText(board, split.jobs[k]));
  if (options.names(RunFile::SHEET))
    saveBoardSheet(boardJobs(board, split), boardSheetFacts(options, ports.runTime), ports.files.output(RunFile::SHEET),
                   options.pathOf(RunFile::SHEET));
  // The commit follows the last write, sheet included, and the report follows the commit, so the
  // console does not announce files that are not yet in place.
  ports.files.commit();
  ports.console.write(splitReport(board, split, prefix));
  return 0;
}

}  // namespace chipplan
