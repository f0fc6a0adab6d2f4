#include "run/command_line.h"

#include <getopt.h>

#include <optional>
#include <string_view>

#include "snapshot/snapshot.h"

namespace chipplan {

namespace {

enum LongOnly { ROUTE = 256, PROGRAM, SNAPSHOT, SHEET, STRICT };

constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"route", required_argument, nullptr, ROUTE},
    {"program", required_argument, nullptr, PROGRAM},
    {"snapshot", required_argument, nullptr, SNAPSHOT},
    {"sheet", required_argument, nullptr, SHEET},
    {"strict", no_argument, nullptr, STRICT},
    {nullptr, 0, nullptr, 0},
};

// ':' first: a missing value is told apart from an unknown option.
constexpr const char* SHORT_OPTIONS = ":hV";

CommandLine usageError(std::string error) {
  CommandLine wrong;
  wrong.action = CommandLine::Action::USAGE_ERROR;
  wrong.error = "chipplan: " + std::move(error);
  return wrong;
}

// "--help=x" names an option that takes no value; getopt gives only the
// option's short letter, which the user may never have typed.
std::optional<std::string> valueOfFlag(std::string_view typed) {
  if (!typed.starts_with("--")) return std::nullopt;
  const std::size_t equals = typed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = typed.substr(2, equals - 2);
  for (const option& o : LONG_OPTIONS)
    if (o.name != nullptr && o.has_arg == no_argument && !name.empty() && std::string_view(o.name).starts_with(name))
      return std::string("--") + o.name;
  return std::nullopt;
}

std::string optionName(int code, char* argv[]) {
  for (const option& o : LONG_OPTIONS)
    if (o.name != nullptr && o.val == code) return std::string("--") + o.name;
  // getopt keeps the unknown text in argv; optind has already moved past it
  // when it stood alone.
  return argv[optind - 1];
}

}  // namespace

CommandLine parseCommandLine(int argc, char* argv[]) {
  CommandLine line;
  // A plain run leaves the option parser's code of the C library untouched,
  // pages that no run without options needs.
  if (argc <= 1) return line;
  opterr = 0;
  optind = 0;  // a full reset, so the parser may run more than once
  for (;;) {
    int index = -1;
    const int code = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, &index);
    if (code == -1) break;
    switch (code) {
      case 'h': line.action = CommandLine::Action::HELP; return line;
      case 'V': line.action = CommandLine::Action::VERSION; return line;
      case STRICT: line.options.strict = true; break;
      case ROUTE: {
        const std::string_view value = optarg;
        if (value == "greedy")
          line.options.route = RouteChoice::GREEDY;
        else if (value == "shortest")
          line.options.route = RouteChoice::SHORTEST;
        else
          return usageError("invalid route '" + std::string(value) + "' (greedy or shortest)");
        break;
      }
      case PROGRAM:
      case SNAPSHOT:
      case SHEET: {
        if (*optarg == '\0') return usageError("option '" + optionName(code, argv) + "' needs a file name");
        (code == PROGRAM    ? line.options.programFile
         : code == SNAPSHOT ? line.options.snapshotFile
                            : line.options.sheetFile) = optarg;
        break;
      }
      case ':': return usageError("option '" + optionName(optopt, argv) + "' requires an argument");
      default:
        if (const auto flag = valueOfFlag(argv[optind - 1])) return usageError("option '" + *flag + "' takes no value");
        if (optopt != 0) return usageError(std::string("invalid option -- '") + static_cast<char>(optopt) + "'");
        return usageError("unrecognized option '" + std::string(argv[optind - 1]) + "'");
    }
  }
  if (optind < argc) return usageError("extra operand '" + std::string(argv[optind]) + "'");
  return line;
}

std::vector<NamedOutput> outputsOf(const RunOptions& options) {
  std::vector<NamedOutput> outputs;
  if (options.programFile) outputs.push_back({"--program", *options.programFile});
  if (options.sheetFile) outputs.push_back({"--sheet", *options.sheetFile});
  if (options.snapshotFile)
    outputs.push_back({"--snapshot", *options.snapshotFile});
  else
    outputs.push_back({"", std::string(SNAPSHOT_FILE_NAME)});
  return outputs;
}

CommandLine sameFileError(const NamedOutput& first, const NamedOutput& second) {
  if (second.namedBy.empty()) return usageError(first.namedBy + " names the picture's own file '" + second.path + "'");
  return usageError(first.namedBy + " and " + second.namedBy + " name the same file ('" + first.path + "', '" +
                    second.path + "')");
}

std::string usageText() {
  return "Usage: chipplan [OPTION]...\n"
         "Plan a chip-placement job for the coordinate table. The chips are asked for\n"
         "on standard input; the table program is printed with the route lengths and\n"
         "the board is drawn and saved as qorv.bmp.\n"
         "\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n"
         "      --route=ROUTE    plan the route: greedy (the default), or shortest for\n"
         "                       the provably shortest table travel\n"
         "      --program=FILE   also write the table program to FILE\n"
         "      --snapshot=FILE  save the picture to FILE instead of qorv.bmp\n"
         "      --sheet=FILE     also write the job sheet, one HTML page with the board,\n"
         "                       the numbered route and the program, to FILE\n"
         "      --strict         stop with 65 instead of saving a table program that has\n"
         "                       warnings\n"
         "\n"
         "Exit status: 0 when the run ends normally, 64 for a wrong command line,\n"
         "255 after Ctrl-C, and otherwise the code of the stop, whose reason is the last\n"
         "line on standard error.\n"
         "\n"
         "Full documentation: man chipplan, or " CHIPPLAN_GUIDE_PATH
         "\n"
         "Report faults to: " CHIPPLAN_REPORT_ADDRESS "\n";
}

std::string versionText() {
  return "chipplan " CHIPPLAN_VERSION
         "\n"
         "Copyright (C) 2026 the chipplan authors.\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string usageErrorText(const CommandLine& commandLine) {
  return commandLine.error + "\nTry 'chipplan --help' for more information.\n";
}

}  // namespace chipplan
