/*
 * Turns the arguments into a CommandLine through getopt_long, with a table built at compile time
 * from the fixed options here and the rows of RUN_FILES. The code that getopt returns picks the
 * way: a file's code stores a path, a mapping code hands the value to the job file layer, and a
 * switch settles the rest. The first problem met ends parsing with a USAGE_ERROR; rules between
 * options wait until the last one is read. Parsing works on getopt's global state, so two parses
 * must not overlap. The help text is built from the same rows.
 */
#include "run/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "text/terminal_safe_text.h"

namespace chipplan {

namespace {

// The option of each of the run's files has the code FILE_OPTION + its row.
// Each mapping option has a code of its own as well: getopt takes a start
// that several options share for the first of them, unless their codes
// differ.
enum LongOnly { ROUTE = 256, CHARSET, STRICT, LIST_PARTS, FILE_OPTION, MAPPING = 512 };
// The enum gives FILE_OPTION the value 260, so a file's code is 260 plus its RunFile value;
// subtracting FILE_OPTION gives the file back.
constexpr int fileOptionCode(RunFile file) { return FILE_OPTION + static_cast<int>(file); }
constexpr bool isFileCode(int code) {
  return code >= FILE_OPTION && code < FILE_OPTION + static_cast<int>(RUN_FILE_COUNT);
}
// isMappingCode has no upper bound and the parser tests for a file's code first, so a file code
// that reached 512 would swallow --chips, the first mapping option.
static_assert(FILE_OPTION + static_cast<int>(RUN_FILE_COUNT) <= MAPPING, "the files' codes stay below the mapping's");

// The mapping options are parsed by the job file layer, by their names.
constexpr option OTHER_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"route", required_argument, nullptr, ROUTE},
    {"chips", required_argument, nullptr, MAPPING + 0},
    {"side", required_argument, nullptr, MAPPING + 1},
    {"scale", required_argument, nullptr, MAPPING + 2},
    {"base-ref", required_argument, nullptr, MAPPING + 3},
    {"base-at", required_argument, nullptr, MAPPING + 4},
    {"base-hole", required_argument, nullptr, MAPPING + 5},
    {"rotate", required_argument, nullptr, MAPPING + 6},
    {"bottom-x", required_argument, nullptr, MAPPING + 7},
    {"skip-unplaceable", no_argument, nullptr, MAPPING + 8},
    {"format", required_argument, nullptr, MAPPING + 9},
    {"columns", required_argument, nullptr, MAPPING + 10},
    {"units", required_argument, nullptr, MAPPING + 11},
    {"panel", no_argument, nullptr, MAPPING + 12},
    {"repeat", required_argument, nullptr, MAPPING + 13},
    {"pitch", required_argument, nullptr, MAPPING + 14},
    {"charset", required_argument, nullptr, CHARSET},
    {"strict", no_argument, nullptr, STRICT},
    {"list-parts", no_argument, nullptr, LIST_PARTS},
};

// Compares each pair once while compiling. It covers the fixed options only; the files' codes are
// kept apart by their own range. A new option that reuses a number, say MAPPING + 3 twice, fails
// to build.
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(OTHER_OPTIONS); ++i)
        for (std::size_t j = i + 1; j < std::size(OTHER_OPTIONS); ++j)
          if (OTHER_OPTIONS[i].val == OTHER_OPTIONS[j].val) return false;
      return true;
    }(),
    "every option has a code of its own");

// The fixed options come first, then one row per file. The array has one element more than there
// are options, for the all-null row that tells getopt_long where the table ends. The index getopt
// reports counts in this joined table, not in OTHER_OPTIONS.
constexpr auto LONG_OPTIONS = [] {
  std::array<option, std::size(OTHER_OPTIONS) + RUN_FILE_COUNT + 1> all{};
  std::size_t next = 0;
  for (const option& o : OTHER_OPTIONS) all[next++] = o;
  for (const RunFileRow& row : RUN_FILES)
    all[next++] = {row.option, required_argument, nullptr, fileOptionCode(row.file)};
  all[next] = {nullptr, 0, nullptr, 0};
  return all;
}();

// ':' first: a missing value is told apart from an unknown option.
constexpr const char* SHORT_OPTIONS = ":hV";

// Each error goes through here, so the program's name and the escaping are applied once. The
// options of the result are left at their defaults, whatever had been parsed before the error.
CommandLine usageError(std::string_view error) {
  CommandLine wrong;
  wrong.action = CommandLine::Action::USAGE_ERROR;
  // An option's value may hold what a terminal would act on.
  wrong.error = "chipplan: " + terminalSafe(error);
  return wrong;
}

// Holds for 512 and up. Short letters and getopt's own '?' and ':' lie below 256, so they can't be
// mistaken for a mapping option.
constexpr bool isMappingCode(int code) { return code >= MAPPING; }

// Every option whose name starts with what was typed before any "=", when
// that is more than one and none of them whole: getopt only says that it
// found no one option.
std::optional<std::string> ambiguity(std::string_view typed) {
  if (!typed.starts_with("--")) return std::nullopt;
  std::string_view name = typed.substr(2);
  // With no "=" find gives npos, and substr then keeps the whole name. "--base-=1" and "--base-"
  // both come down to "base-", which starts three options.
  name = name.substr(0, name.find('='));
  std::string possibilities;
  int count = 0;
  for (const option& o : LONG_OPTIONS) {
    if (o.name == nullptr || !std::string_view(o.name).starts_with(name)) continue;
    // A name typed in full is never ambiguous, even if a longer option starts with it, so this
    // overrides the matches already gathered.
    if (name == o.name) return std::nullopt;
    possibilities += std::string(count++ == 0 ? "" : " ") + "'--" + o.name + "'";
  }
  // One match is a plain abbreviation and none is an unknown option; the caller words those cases.
  if (count < 2) return std::nullopt;
  return "option '" + std::string(typed) + "' is ambiguous; possibilities: " + possibilities;
}

// "--help=x" names an option that takes no value; getopt gives only the
// option's short letter, which the user may never have typed.
std::optional<std::string> valueOfFlag(std::string_view typed) {
  if (!typed.starts_with("--")) return std::nullopt;
  const std::size_t equals = typed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // The text starts with "--", so the "=" is at 2 or later and the length can't wrap around. For
  // "--help=x" it is at 6, which gives the four letters "help". For "--=x" the name is empty and
  // would start every option, hence the test for an empty name below.
  const std::string_view name = typed.substr(2, equals - 2);
  // The first flag that fits is taken, which is right only because the parser asks ambiguity()
  // first. Otherwise "--s=x" would be reported as --skip-unplaceable, though --side and others
  // start the same way.
  for (const option& o : LONG_OPTIONS)
    if (o.name != nullptr && o.has_arg == no_argument && !name.empty() && std::string_view(o.name).starts_with(name))
      return std::string("--") + o.name;
  return std::nullopt;
}

// Whether the option belongs to a placement file's mapping, which names an
// option as it was typed.
bool mapsPlacement(int code) {
  // The range test must come before the cast: only a file's code less FILE_OPTION is a row that
  // runFileRow can look up.
  return isMappingCode(code) ||
         (isFileCode(code) && runFileRow(static_cast<RunFile>(code - FILE_OPTION)).mapsPlacement);
}

// Names the option whose value is missing, from the code getopt left in optopt. An abbreviation is
// written out in full, so "--rou" becomes "--route", except for options that map a placement file:
// "--typ" stays "--typ".
std::string optionName(int code, char* argv[]) {
  // A placement file's mapping names an option as it was typed.
  for (const option& o : LONG_OPTIONS)
    if (o.name != nullptr && o.val == code && !mapsPlacement(code)) return std::string("--") + o.name;
  // getopt keeps the unknown text in argv; optind has already moved past it
  // when it stood alone.
  return argv[optind - 1];
}

// Each file's line of --help: the option and its value, and under the
// description's first line the rest of it.
constexpr std::size_t HELP_TEXT_COLUMN = 23;

// "--option=VALUE", as --help and the usage errors show a file's option.
std::string spelled(const RunFileRow& row) { return std::string("--") + row.option + "=" + row.value; }

std::string fileOptionsHelp(HelpPlace place) {
  std::string help;
  for (const RunFileRow& row : RUN_FILES) {
    if (row.helpPlace != place) continue;
    std::string line = "      " + spelled(row);
    // Pads to column 23 but leaves at least one space after a long option. "--job=FILE" after its
    // six spaces ends at 16 and gets seven more; one that ends at 30 gets a single space.
    line.resize(std::max(line.size() + 1, HELP_TEXT_COLUMN), ' ');
    for (const char c : row.help) {
      line += c;
      // The row's help text holds bare line breaks, so each further line is indented here to stand
      // under the first.
      if (c == '\n') line.append(HELP_TEXT_COLUMN, ' ');
    }
    help += line + "\n";
  }
  return help;
}

}  // namespace

// Options may come in any order, so the loop judges each one by itself and the checks that compare
// options stand after it. On success the action keeps its default, RUN.
CommandLine parseCommandLine(int argc, char* argv[]) {
  CommandLine line;
  // True for any argument at all, before it is known whether the arguments are right.
  line.options.given = argc > 1;
  // Stops getopt from printing its own messages; the errors are worded here and returned to the
  // caller.
  opterr = 0;
  optind = 0;  // a full reset, so the parser may run more than once
  for (;;) {
    // getopt sets this for long options only. Mapping options have no short letter, so the index
    // is valid wherever it is used below.
    int index = -1;
    const int code = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS.data(), &index);
    if (code == -1) break;
    if (isFileCode(code)) {
      const RunFileRow& row = runFileRow(static_cast<RunFile>(code - FILE_OPTION));
      // "--job=" satisfies getopt, since an empty value is still a value, so it has to be refused
      // here. The pointer is not null, as each file option requires an argument.
      if (*optarg == '\0') return usageError(std::string("option '--") + row.option + "' needs a file name");
      line.options.files[row.file] = optarg;
      // --types is a file and part of the mapping too. Noting it lets the check after the loop
      // refuse it when there is no --job.
      if (row.mapsPlacement) noteMappingOption(line.options.mapping, row.option);
      continue;
    }
    if (isMappingCode(code)) {
      // Passes the name from the table, so the job file layer sees the full name even when an
      // abbreviation was typed. A flag such as --panel has no optarg and gets an empty value.
      const auto error = setMappingOption(line.options.mapping, LONG_OPTIONS[static_cast<std::size_t>(index)].name,
                                          optarg ? optarg : "");
      if (error) return usageError(*error);
      continue;
    }
    switch (code) {
      // Returns at once, so later arguments are not looked at: "--help --bogus" shows the help,
      // while "--bogus --help" is an error.
      case 'h': line.action = CommandLine::Action::HELP; return line;
      case 'V': line.action = CommandLine::Action::VERSION; return line;
      case STRICT: line.options.strict = true; break;
      case LIST_PARTS: line.options.listParts = true; break;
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
      case CHARSET: {
        const std::string_view value = optarg;
        line.options.charset = terminalCharsetNamed(value);
        // No charset stands for auto, so an empty result is an error only when the word was
        // something else. A later --charset=auto also clears an earlier choice.
        if (!line.options.charset && value != "auto")
          return usageError("invalid charset '" + std::string(value) +
                            "' (auto, utf-8, koi8-r, cp1251, iso-8859-5 or cp866)");
        break;
      }
      // getopt returns ':' because the short options start with one; optopt then holds the code of
      // the option that lacks its value.
      case ':': return usageError("option '" + optionName(optopt, argv) + "' requires an argument");
      default:
        // The order matters. A shared start must be ruled out before a flag is guessed from it,
        // and a flag given a value must be caught before optopt is read, because getopt puts the
        // flag's code there: "--help=x" would be reported as the letter h. An unknown long option
        // leaves optopt at 0 and falls through to the last line.
        if (const auto error = ambiguity(argv[optind - 1])) return usageError(*error);
        if (const auto flag = valueOfFlag(argv[optind - 1])) return usageError("option '" + *flag + "' takes no value");
        if (optopt != 0) return usageError(std::string("invalid option -- '") + static_cast<char>(optopt) + "'");
        return usageError("unrecognized option '" + std::string(argv[optind - 1]) + "'");
    }
  }
  // The program takes no operands. getopt moves them behind the options, so the first one left
  // over is at optind.
  if (optind < argc) return usageError("extra operand '" + std::string(argv[optind]) + "'");
  // The job's option is spelled from its row, so the errors below follow the table if it changes.
  const RunFileRow& job = runFileRow(RunFile::JOB);
  const std::string needsJob = ": it needs " + spelled(job);
  if (!line.options.mapping.given.empty() && !line.options.names(RunFile::JOB))
    return usageError("option '" + line.options.mapping.given.front() + "' maps a placement file" + needsJob);
  // Runs after the --job test, so mapping options without a placement file get that error first,
  // whatever else is wrong between them.
  if (const auto error = mappingOptionsError(line.options.mapping)) return usageError(*error);
  // --sheet is allowed with a split, as the board's sheet is part of what it writes, but
  // --list-parts below refuses it. The two options may be given together.
  if (line.options.names(RunFile::SPLIT)) {
    const std::string split = std::string("option '--") + runFileRow(RunFile::SPLIT).option + "' ";
    if (!line.options.names(RunFile::JOB)) return usageError(split + "splits a whole board" + needsJob);
    // The jobs and the board's sheet are all it writes; each job is planned
    // on its own afterwards.
    for (const RunFile file : {RunFile::PROGRAM, RunFile::SNAPSHOT, RunFile::SAVED_JOB})
      if (line.options.names(file))
        return usageError(split + "writes only the jobs' files and the sheet: not with --" + runFileRow(file).option +
                          " (plan each job with --" + job.option + "=PREFIX-k.csv)");
  }
  if (line.options.listParts) {
    if (!line.options.names(RunFile::JOB))
      return usageError("option '--list-parts' lists a placement file's parts" + needsJob);
    // A list is all the run gives: nothing is planned or saved.
    for (const RunFile file : {RunFile::PROGRAM, RunFile::SNAPSHOT, RunFile::SHEET, RunFile::SAVED_JOB})
      if (line.options.names(file))
        return usageError("option '--list-parts' plans and saves nothing: not with --" +
                          std::string(runFileRow(file).option));
  }
  return line;
}

// Goes by the options alone and doesn't touch the disk. A file read by the run is listed as well
// as those written, with the flag telling them apart, so that an output can be compared with an
// input.
std::vector<NamedFile> namedFiles(const RunOptions& options) {
  std::vector<NamedFile> files;
  // Names used when the option is absent, such as qorv.bmp for the picture. Giving --snapshot
  // replaces that entry, so the picture is never listed twice.
  std::vector<NamedFile> ownNames;
  for (const RunFileRow& row : RUN_FILES) {
    const bool written = row.use != FileUse::READ;
    const auto& path = options.files[row.file];
    if (path && row.family) {
      // Each of its files may be the job's own, or another option's.
      for (int k = 1; k <= MAX_FAMILY_FILES; ++k)
        files.push_back({std::string("--") + row.option + "=" + *path + " (" + familyMember(*path, k) + ")",
                         familyMember(*path, k), written});
    } else if (path) {
      files.push_back({std::string("--") + row.option + "=" + *path, *path, written});
    } else if (!row.ownName.empty())
      ownNames.push_back(
          {std::string(row.ownNameIs) + " " + std::string(row.ownName), std::string(row.ownName), written});
  }
  // The program's own names come after every file the options name.
  files.insert(files.end(), ownNames.begin(), ownNames.end());
  return files;
}

// For a clash found after parsing: the result is a complete usage error that can be shown just
// like one from parseCommandLine.
CommandLine sameFileError(const NamedFile& first, const NamedFile& second) {
  return usageError(first.spelling + " and " + second.spelling + " name the same file");
}

CommandLine jobInputError(const NamedFile& output) {
  return usageError(output.spelling + " names the job's own input, standard input");
}

namespace {

// Only documentation that came with this program is named.
std::string documentationLine(std::string_view manual, std::string_view guide) {
  std::string line = "Full documentation: " + std::string(manual);
  // An empty guide means that none was found, and the sentence then ends after the manual.
  if (!guide.empty()) line += ", and the guide " + std::string(guide);
  return line + "\n";
}

}  // namespace

// The files' lines are put in from RUN_FILES at three places, so a new file option appears without
// a change here. The other options are written out by hand and must be kept in step with
// OTHER_OPTIONS, their text starting at the column fileOptionsHelp uses.
std::string usageText(std::string_view manual, std::string_view guide) {
  return "Usage: chipplan [OPTION]...\n"
         "Plan a chip-placement job for the coordinate table. The chips are asked for\n"
         "on standard input; the table program is printed with the route lengths and\n"
         "the board is drawn and saved as qorv.bmp.\n"
         "\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n"
         "      --route=ROUTE    plan the route: greedy (the default), or shortest for\n"
         "                       the provably shortest table travel\n" +
         fileOptionsHelp(HelpPlace::RUN) +
         "      --strict         stop with 65 instead of saving a table program that has\n"
         "                       warnings\n" +
         fileOptionsHelp(HelpPlace::JOB) +
         "      --list-parts     list the parts of the --job placement file, one\n"
         "                       tab-separated line each, as the mapping options place\n"
         "                       them, and exit\n" +
         "      --charset=NAME   write the console's texts in NAME: auto (the default:\n"
         "                       the terminal's locale, code page 866 into a pipe or\n"
         "                       file), utf-8, koi8-r, cp1251, iso-8859-5 or cp866\n"
         "\n"
         "A placement file is mapped onto the table by:\n"
         "      --scale=UNITS    table units per millimetre (required)\n"
         "      --chips=PATTERN[,PATTERN...]\n"
         "                       the designators that are chips (default: U1, U2, ...)\n"
         "      --side=SIDE      top (the default) or bottom\n"
         "      --base-ref=REF   the part at the base position, such as a mounting hole\n"
         "      --base-at=X,Y    the base position in the file's units (default 0,0)\n"
         "      --base-hole=X,Y  the base hole on the table, in table units (default 0,0)\n"
         "      --rotate=DEGREES the board turned on the table: 0, 90, 180 or 270\n" +
         fileOptionsHelp(HelpPlace::MAPPING) +
         "      --bottom-x=negated  the file wrote bottom parts' X negated\n"
         "      --skip-unplaceable  leave out the chips that cannot be placed\n"
         "      --panel          a panel of copies: a designator may repeat, the later\n"
         "                       ones named U1@2, U1@3, ... (--base-ref=H1@2 too)\n"
         "      --repeat=NXxNY --pitch=DX,DY\n"
         "                       NX by NY copies of the chips, DX and DY table units\n"
         "                       apart, named as on a panel\n"
         "      --format=NAME    read the file as NAME: job, csv, aligned, mount or\n"
         "                       allegro (default: found by its first lines)\n"
         "      --columns=NAME,...  the columns of a file without a header: ref, x, y,\n"
         "                       rotation, value, package, side, code, or - to skip\n"
         "      --units=UNIT     mm, mil or inch, where the file states no unit\n"
         "\n"
         "Exit status: 0 when the run ends normally, 64 for a wrong command line,\n"
         "65 for a job file that cannot be run or a program --strict refuses, 255 after\n"
         "Ctrl-C, and otherwise the code of the stop, whose reason is the last line on\n"
         "standard error.\n"
         "\n" +
         documentationLine(manual, guide) +
         "Report a fault to whoever supplied this program, with what the README asks\n"
         "for: the command line, the job, what you expected and what happened, and\n"
         "the last line of standard error.\n";
}

std::string versionText() {
  // CHIPPLAN_VERSION has to be a string literal, because it is joined to its neighbours while
  // compiling.
  return "chipplan " CHIPPLAN_VERSION
         "\n"
         "Copyright (C) 2026 the chipplan authors.\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string usageErrorText(const CommandLine& commandLine) {
  // The error has no line end of its own, so the one added here separates it from the hint.
  return commandLine.error + "\nTry 'chipplan --help' for more information.\n";
}

}  // namespace chipplan
