#include "run_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "dialogue/dialogue_texts.h"
#include "job/placement_job.h"
#include "job/real.h"
#include "plot/raster_screen.h"
#include "run/run_job.h"
#include "snapshot/snapshot.h"
#include "support/fake_console.h"
#include "support/greedy_route.h"
#include "support/memory_output_file.h"
#include "support/memory_run_files.h"
#include "support/recording_diagnostics.h"
#include "support/recording_programs.h"
#include "text/cp866.h"
#include "text/number_format.h"
#include "tour/shortest_tour.h"

namespace chipplan::fuzz {

namespace {

using support::FakeConsole;
using support::MemoryOutputFile;

constexpr std::string_view APPROACH_TAIL = "SСУ2ПСПУС"_cp866;
constexpr std::string_view CHIP_TAIL = "ПСПУС"_cp866;
constexpr std::string_view RETURN_TAIL = "SСУ2ПСKHПУС"_cp866;
constexpr std::string_view PLANNED_LENGTH_LABEL = "Длина оптимизированного пути : "_cp866;
constexpr std::string_view MINIMISED_TRAVEL_LABEL_START = "Длина пути стола от базового отверстия и обратно, "_cp866;
// Below this many digits in a count of the approach line the remainder is
// exact enough to be a single digit; above it doubles lose the units.
constexpr std::size_t EXACT_COUNT_DIGITS = 15;
constexpr int STEP_COUNT_LIMIT = 35;  // 250 / 7
// The in-memory console and file never fail, so no system error number and
// no interrupt may end a run.
constexpr std::array DEFINED_STOP_CODES = {106, 201, 205, 207, 215, 101, READ_PAST_END};
// Typed at a terminal, every answer is held to what its question takes, so a
// run can end only normally or when the input ends (a terminal hung up).
constexpr std::array TYPED_STOP_CODES = {READ_PAST_END};
constexpr double TYPED_BASE_HOLE_LIMIT = 30000;
// The questions whose answers are the job's own data: only after one of them
// may the end of the input stop the run.
constexpr std::array JOB_DATA_PROMPT_ENDS = {
    COUNT_PROMPT, BASE_HOLE_PROMPT, X_PROMPT_END,      Y_PROMPT_END,
    CODE_PROMPT,  KEY_PROMPT,       CORRECTION_PROMPT, BASE_HOLE_SECOND_PROMPT};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); }

// "0", or digits that start with no 0.
bool isUnsignedNumeral(std::string_view s) { return s == "0" || (!s.empty() && s[0] != '0' && allDigits(s)); }

// A remainder: a numeral after an optional "-"; -0 stays "-0".
bool isRemainder(std::string_view s) {
  if (s.starts_with('-')) s.remove_prefix(1);
  return isUnsignedNumeral(s);
}

// A count field: the whole number ("-" in front when negative, never -0),
// its spaces up to three places turned into 0 ("005", "0-2", "-23", "1234").
// Gives the number of digits of the whole number, or nothing.
std::optional<std::size_t> countDigits(std::string_view field, bool mayBeNegative) {
  for (std::size_t pad = 0; pad <= 2 && pad < field.size(); ++pad) {
    const std::string_view padding = field.substr(0, pad);
    std::string_view body = field.substr(pad);
    if (std::any_of(padding.begin(), padding.end(), [](char c) { return c != '0'; })) break;
    if (pad != (body.size() < 3 ? 3 - body.size() : 0)) continue;
    if (body == "0") return 1;
    if (mayBeNegative && body.starts_with('-')) body.remove_prefix(1);
    if (body != "0" && isUnsignedNumeral(body)) return body.size();
  }
  return std::nullopt;
}

// A count and its remainder, the split between them found. Up to 15 digits
// of count the units are exact and the remainder is one digit, 0..7.
bool isMoveField(std::string_view field, bool mayBeNegative) {
  for (std::size_t split = 3; split < field.size(); ++split) {
    const auto digits = countDigits(field.substr(0, split), mayBeNegative);
    std::string_view rest = field.substr(split);
    if (!digits || !isRemainder(rest)) continue;
    if (*digits > EXACT_COUNT_DIGITS) return true;
    if (mayBeNegative && rest.starts_with('-')) rest.remove_prefix(1);
    if (rest.size() == 1 && rest[0] <= '7') return true;
  }
  return false;
}

// A move between points within 0..250: "0000".."0357".
bool isStepField(std::string_view field) {
  if (field.size() != 4 || !allDigits(field) || field[3] > '7') return false;
  return (field[0] - '0') * 100 + (field[1] - '0') * 10 + (field[2] - '0') <= STEP_COUNT_LIMIT;
}

bool isStep(std::string_view field, Reach reach) {
  return reach == Reach::WITHIN_BOARD ? isStepField(field) : isMoveField(field, false);
}

// Takes `prefix` off the front of `line` when it is there.
bool take(std::string_view& line, std::string_view prefix) {
  if (!line.starts_with(prefix)) return false;
  line.remove_prefix(prefix.size());
  return true;
}

// Takes the field before `end` and `end` itself off the front of `line`.
std::optional<std::string_view> takeField(std::string_view& line, char end) {
  const std::size_t at = line.find(end);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view field = line.substr(0, at);
  line.remove_prefix(at + 1);
  return field;
}

// Takes `suffix` off the end of `line` when it is there.
bool takeTail(std::string_view& line, std::string_view suffix) {
  if (!line.ends_with(suffix)) return false;
  line.remove_suffix(suffix.size());
  return true;
}

bool takeSign(std::string_view& line) { return take(line, "+") || take(line, "-"); }

std::string fatalStopLine(int code) { return "Runtime error " + std::to_string(code) + " at 0000:0000.\n"; }

bool within(double v, double low, double high) { return v >= low && v <= high; }

std::string quoted(std::string_view text) { return "\"" + cp866ToUtf8(text) + "\""; }

// Checks the job after each stage; keeps the first rule broken.
class StageChecks {
 public:
  StageChecks(const FakeConsole& console, RouteChoice route) : console_(console), route_(route) {}

  void after(RunStage stage, const PlacementJob& job) {
    const auto index = static_cast<int>(stage);
    if (index != stagesDone) fail("stage " + std::to_string(index) + " ended out of order");
    stagesDone = index + 1;
    switch (stage) {
      case RunStage::DIALOGUE: checkEnteredJob(job); break;
      case RunStage::TRAVEL: plannerStart_ = console_.output().size(); break;
      case RunStage::ROUTE:
        checkRoute(job);
        if (route_ == RouteChoice::SHORTEST) checkShortest(job);
        reportStart_ = console_.output().size();
        break;
      case RunStage::PROGRAM:
        checkProgram(job);
        programLines = job.chipCount + 2;
        break;
      case RunStage::REPORT: checkReport(job); break;
      case RunStage::PLOT:
      case RunStage::SNAPSHOT: break;
    }
  }

  bool reached(RunStage stage) const { return stagesDone > static_cast<int>(stage); }

  void fail(const std::string& what) {
    if (failure.empty()) failure = what;
  }

  std::string failure;
  int stagesDone = 0;
  // How many lines the table program has, once it is built.
  int programLines = 0;

 private:
  void checkEnteredJob(const PlacementJob& job) {
    const Int16 n = job.chipCount;
    if (n > MAX_CHIPS) return fail("the dialogue took " + std::to_string(n) + " chips");
    if (console_.isInteractive()) {
      if (n < 0) return fail("the dialogue took a count of " + std::to_string(n));
      const SitePoint& base = job.sites[0];
      if (!within(base.x, -TYPED_BASE_HOLE_LIMIT, TYPED_BASE_HOLE_LIMIT) ||
          !within(base.y, -TYPED_BASE_HOLE_LIMIT, TYPED_BASE_HOLE_LIMIT))
        return fail("the dialogue took a base hole beyond the plot's reach");
    }
    for (Int16 k = 1; k <= n; ++k) {
      const SitePoint& site = job.sites[k];
      const ChipSetup& setup = job.setups[k];
      if (!within(site.x, 0, TABLE_RANGE) || !within(site.y, 0, TABLE_RANGE) || !within(setup.typeCode, 0, 999) ||
          (setup.keyFlag != 0 && setup.keyFlag != 1))
        return fail("chip " + std::to_string(k) + " left the dialogue out of range");
    }
  }

  void checkRoute(const PlacementJob& job) {
    const Int16 n = job.chipCount;
    std::array<bool, MAX_CHIPS + 1> visited{};
    std::string printed;
    for (Int16 step = 1; step <= n; ++step) {
      const Int16 chip = job.route[step];
      if (chip < 1 || chip > n || visited[static_cast<std::size_t>(chip)])
        return fail("route step " + std::to_string(step) + " goes to chip " + std::to_string(chip));
      visited[static_cast<std::size_t>(chip)] = true;
      printed += formatInt(chip, 4);
    }
    // The planner's output: its heading line, then the route it stored (and
    // for the shortest route a line when its search was cut short).
    const std::string_view out = std::string_view(console_.output()).substr(plannerStart_);
    const std::size_t headingEnd = out.find('\n');
    const std::string_view route = headingEnd == std::string_view::npos ? out : out.substr(headingEnd + 1);
    const bool routeShown =
        route == printed + "\n" || (route_ == RouteChoice::SHORTEST && route.starts_with(printed + "\n"));
    if (headingEnd == std::string_view::npos || !routeShown)
      fail("the planner printed " + quoted(out) + ", not its route");
  }

  // The shortest route travels no farther than the greedy route or the
  // entry order, measured alike, and says how far it travels.
  void checkShortest(const PlacementJob& job) {
    const Int16 n = job.chipCount;
    std::vector<SitePoint> chips;
    std::vector<int> shortest;
    std::vector<int> entryOrder;
    for (Int16 k = 1; k <= n; ++k) {
      chips.push_back(job.sites[k]);
      shortest.push_back(job.route[k]);
      entryOrder.push_back(k);
    }
    const std::vector<int> greedy = support::greedyRoute(chips);
    const SitePoint& base = job.sites[0];
    const double travel = tableTravel(base, chips, shortest);
    // A travel beyond the reals has no length; the run goes on without one.
    const bool held = std::fabs(travel) <= REAL_MAX;
    if (job.tableTravelLength != (held ? std::optional(travel) : std::nullopt))
      return fail("the shortest route's travel is wrong");
    if (travel > tableTravel(base, chips, greedy)) return fail("the shortest route is longer than the greedy one");
    if (travel > tableTravel(base, chips, entryOrder)) return fail("the shortest route is longer than the entry order");
  }

  void checkProgram(const PlacementJob& job) {
    const Int16 n = job.chipCount;
    // Only the moves from and back to the base hole may leave the board.
    const SitePoint& base = job.sites[0];
    const Reach baseReach =
        within(base.x, 0, TABLE_RANGE) && within(base.y, 0, TABLE_RANGE) ? Reach::WITHIN_BOARD : Reach::ANY;
    for (Int16 i = 0; i <= n + 1; ++i) {
      const std::string_view line = job.programLines[i];
      const bool ok = i == 0   ? isApproachLine(line)
                      : i <= n ? isChipLine(line, i == 1 ? baseReach : Reach::WITHIN_BOARD)
                               : isReturnLine(line, baseReach);
      if (!ok) return fail("program line " + std::to_string(i) + " " + quoted(line) + " is malformed");
    }
  }

  // The report shows the N + 2 program lines in order, then the lengths.
  void checkReport(const PlacementJob& job) {
    std::string expected;
    for (Int16 i = 0; i <= job.chipCount + 1; ++i) {
      expected += job.programLines[i];
      expected += '\n';
    }
    // The shortest route's report opens with the travel it minimises.
    expected += job.tableTravelLength ? MINIMISED_TRAVEL_LABEL_START : PLANNED_LENGTH_LABEL;
    if (!std::string_view(console_.output()).substr(reportStart_).starts_with(expected))
      fail("the report does not show exactly the program lines");
  }

  const FakeConsole& console_;
  RouteChoice route_;
  std::size_t plannerStart_ = 0;
  std::size_t reportStart_ = 0;
};

// "chipplan: ... [201]": a line that claims a stop, with its code.
std::optional<int> claimedStop(std::string_view line) {
  if (!line.ends_with(']')) return std::nullopt;
  const std::size_t open = line.rfind(" [");
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view digits = line.substr(open + 2, line.size() - open - 3);
  if (digits.empty() || digits.size() > 3 || !allDigits(digits)) return std::nullopt;
  return std::stoi(std::string(digits));
}

// Standard error: a stopped run's last line names the stop with its code,
// no other line claims one, and each warning names a line of the program.
std::string checkDiagnostics(int code, const std::vector<std::string>& lines, const StageChecks& checks) {
  const bool stopped = code != 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (!line.starts_with("chipplan: ")) return "a line on standard error without the program's name";
    const bool last = i + 1 == lines.size();
    if (claimedStop(line) && !(stopped && last)) return "a line on standard error claims a stop that is not the run's";
    constexpr std::string_view WARNING = "chipplan: warning: program line ";
    if (line.starts_with("chipplan: warning: ")) {
      if (!line.starts_with(WARNING)) return "a warning that names no program line";
      std::string_view number = line.substr(WARNING.size());
      number = number.substr(0, number.find(' '));
      if (!allDigits(number) || number.empty() || std::stoi(std::string(number)) < 1 ||
          std::stoi(std::string(number)) > checks.programLines)
        return "a warning names program line " + std::string(number);
    }
  }
  if (stopped && (lines.empty() || claimedStop(lines.back()) != code))
    return "the stop with code " + std::to_string(code) + " does not end standard error with its reason";
  return {};
}

std::string checkEnd(int code, const FakeConsole& console, const support::RecordingDiagnostics& diagnostics,
                     const MemoryOutputFile& file, const StageChecks& checks) {
  if (!checks.failure.empty()) return checks.failure;
  if (const std::string wrong = checkDiagnostics(code, diagnostics.lines, checks); !wrong.empty()) return wrong;
  if (code == 0) {
    if (!checks.reached(RunStage::SNAPSHOT)) return "exit 0 without the snapshot";
  } else {
    const std::span<const int> allowed =
        console.isInteractive() ? std::span<const int>(TYPED_STOP_CODES) : std::span<const int>(DEFINED_STOP_CODES);
    if (std::find(allowed.begin(), allowed.end(), code) == allowed.end()) return "exit code " + std::to_string(code);
    if (!console.output().ends_with(fatalStopLine(code)))
      return "the stop with code " + std::to_string(code) + " does not end the console with its line";
    if (code == READ_PAST_END) {
      if (!console.inputEnded()) return "a stop for the end of the input before the input ended";
      if (checks.reached(RunStage::DIALOGUE)) return "a stop for the end of the input after the dialogue";
      const std::string_view beforeStop =
          std::string_view(console.output()).substr(0, console.output().size() - fatalStopLine(code).size());
      // At a terminal the end of the input at the error question leaves the
      // run too, where a script's end reads as 0.
      const bool atErrorQuestion = console.isInteractive() && beforeStop.ends_with(ERROR_QUESTION);
      if (!atErrorQuestion && std::none_of(JOB_DATA_PROMPT_ENDS.begin(), JOB_DATA_PROMPT_ENDS.end(),
                                           [&](std::string_view prompt) { return beforeStop.ends_with(prompt); }))
        return "a stop for the end of the input that follows no question of the job's data";
    }
  }
  if (file.name.empty()) return {};
  if (file.name != SNAPSHOT_FILE_NAME || !file.closed) return "the snapshot file was not written and closed";
  if (file.bytes.size() != SNAPSHOT_SIZE ||
      !std::equal(SNAPSHOT_HEADER.begin(), SNAPSHOT_HEADER.end(), file.bytes.begin()))
    return "the snapshot has " + std::to_string(file.bytes.size()) + " bytes or a wrong header";
  return {};
}

std::string checkRunAs(std::string_view input, bool typedAtTerminal, RouteChoice route) {
  FakeConsole console{std::string(input)};
  console.setInteractive(typedAtTerminal);
  support::RecordingPrograms programs;
  const auto screen = std::make_unique<RasterScreen>();
  support::MemoryRunFiles files;
  const MemoryOutputFile& file = files.written[RunFile::SNAPSHOT];
  support::RecordingDiagnostics diagnostics;
  StageChecks checks(console, route);
  RunOptions options;
  options.route = route;
  int code = 0;
  try {
    code = runJob({.console = console,
                   .programs = programs,
                   .screen = *screen,
                   .files = files,
                   .diagnostics = diagnostics,
                   .afterStage = [&](RunStage stage, const PlacementJob& job) { checks.after(stage, job); }},
                  options);
  } catch (const std::exception& e) {
    return std::string("runJob let an exception through: ") + e.what();
  } catch (...) {
    return "runJob let an exception through";
  }
  return checkEnd(code, console, diagnostics, file, checks);
}

}  // namespace

bool isApproachLine(std::string_view line) {
  if (!take(line, "X+") || !takeTail(line, APPROACH_TAIL)) return false;
  const auto x = takeField(line, 'Y');
  return x && take(line, "+") && isMoveField(*x, true) && isMoveField(line, true);
}

bool isChipLine(std::string_view line, Reach reach) {
  if (!take(line, "X") || !takeSign(line) || !takeTail(line, CHIP_TAIL)) return false;
  if (!takeTail(line, "S") && !takeTail(line, "R")) return false;
  const auto x = takeField(line, 'Y');
  if (!x || !takeSign(line)) return false;
  const auto y = takeField(line, 'V');
  return y && isStep(*x, reach) && isStep(*y, reach) && line.size() == 3 && allDigits(line);
}

bool isReturnLine(std::string_view line, Reach reach) {
  if (!take(line, "X-") || !takeTail(line, RETURN_TAIL)) return false;
  const auto x = takeField(line, 'Y');
  return x && take(line, "-") && isStep(*x, reach) && isStep(line, reach);
}

std::string checkRun(std::string_view input) {
  const std::string scripted = checkRunAs(input, false, RouteChoice::GREEDY);
  if (!scripted.empty()) return scripted;
  const std::string typed = checkRunAs(input, true, RouteChoice::GREEDY);
  if (!typed.empty()) return "typed at a terminal: " + typed;
  const std::string shortest = checkRunAs(input, false, RouteChoice::SHORTEST);
  return shortest.empty() ? shortest : "with the shortest route: " + shortest;
}

}  // namespace chipplan::fuzz
