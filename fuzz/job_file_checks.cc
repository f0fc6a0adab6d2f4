#include "job_file_checks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "job/fatal_stop.h"
#include "job/placement_job.h"
#include "jobfile/read_job_file.h"
#include "jobfile/saved_job.h"
#include "support/memory_input_file.h"

namespace chipplan::fuzz {

namespace {

// A saved job, a plain placement file, and one that every option turns.
const std::vector<std::vector<std::pair<const char*, const char*>>> OPTION_SETS = {
    {},
    {{"scale", "1"}},
    {{"scale", "2.5"},
     {"chips", "*"},
     {"side", "bottom"},
     {"base-ref", "H1"},
     {"base-hole", "10,10"},
     {"rotate", "90"},
     {"types", "types.csv"},
     {"skip-unplaceable", ""}},
    {{"scale", "0.5"}, {"base-at", "1in,-20mm"}, {"bottom-x", "negated"}, {"side", "bottom"}, {"rotate", "270"}},
};
constexpr std::string_view TYPES = "74*,12\nSOIC*,40,180\n*,5,-90\n";

bool onTable(double v) { return v >= 0 && v <= 250 && !std::signbit(v); }

std::string keptInvariants(const PlacementJob& job, bool savedJob) {
  if (job.chipCount > MAX_CHIPS || (!savedJob && job.chipCount < 0))
    return "chip count " + std::to_string(job.chipCount);
  for (int k = 1; k <= job.chipCount; ++k) {
    const SitePoint at = job.sites[k];
    const ChipSetup setup = job.setups[k];
    if (!onTable(at.x) || !onTable(at.y)) return "chip " + std::to_string(k) + " off the table";
    if (!(setup.typeCode >= 0 && setup.typeCode <= 999)) return "chip " + std::to_string(k) + " type code";
    if (setup.keyFlag != 0 && setup.keyFlag != 1) return "chip " + std::to_string(k) + " key flag";
  }
  return "";
}

bool sameJob(const PlacementJob& a, const PlacementJob& b) {
  if (a.chipCount != b.chipCount) return false;
  for (int k = 0; k <= std::max<int>(a.chipCount, 0); ++k) {
    if (a.sites[k].x != b.sites[k].x || a.sites[k].y != b.sites[k].y) return false;
    if (a.setups[k].typeCode != b.setups[k].typeCode || a.setups[k].keyFlag != b.setups[k].keyFlag) return false;
  }
  return true;
}

// "board.pos:LINE: " with a line of the file, or "board.pos: ".
bool pointsIntoTheFile(const std::string& problem, long lines) {
  constexpr std::string_view NAME = "board.pos:";
  if (problem.starts_with("and ") && problem.ends_with(" more problems")) return true;
  if (!problem.starts_with(NAME)) return false;
  if (problem.compare(NAME.size(), 1, " ") == 0) return true;
  long line = 0;
  std::size_t i = NAME.size();
  for (; i < problem.size() && problem[i] >= '0' && problem[i] <= '9'; ++i) line = line * 10 + (problem[i] - '0');
  return line >= 1 && line <= lines && problem.compare(i, 2, ": ") == 0;
}

}  // namespace

std::string checkJobFile(std::string_view file) {
  const long lines = std::count(file.begin(), file.end(), '\n') + (file.empty() || file.back() == '\n' ? 0 : 1);
  for (std::size_t set = 0; set < OPTION_SETS.size(); ++set) {
    const std::string where = "options " + std::to_string(set) + ": ";
    MappingOptions options;
    for (const auto& [name, value] : OPTION_SETS[set])
      if (setMappingOption(options, name, value)) return where + "option " + name + " refused";
    support::MemoryInputFile input("board.pos", std::string(file));
    support::MemoryInputFile types("types.csv", std::string(TYPES));
    PlacementJob job;
    try {
      const JobFileReport report = readJobFile(input, options, options.typesFile ? &types : nullptr, job);
      for (const std::string& problem : report.problems())
        if (!pointsIntoTheFile(problem, lines)) return where + "a problem that points nowhere: " + problem;
      if (!report.ok()) {
        if (job.chipCount != 0 || job.sites[0].x != 0) return where + "a refused file changed the job";
        continue;
      }
      // Without options only a saved job is accepted, and only it may carry
      // a count typed below 1.
      if (const std::string broken = keptInvariants(job, options.given.empty()); !broken.empty()) return where + broken;
      support::MemoryInputFile saved("saved.csv", savedJobText(job));
      PlacementJob replayed;
      if (!readJobFile(saved, {}, nullptr, replayed).ok()) return where + "the saved job is refused";
      if (!sameJob(replayed, job)) return where + "the saved job reads back as another job";
    } catch (const FatalStop& stop) {
      return where + "a stop with " + std::to_string(stop.code);
    }
  }
  return "";
}

}  // namespace chipplan::fuzz
