/*
 * Runs argument lists through the real parser and checks the options, the error texts and the help
 * that come out. Every test goes through parse(), which builds an argv the way a program receives
 * it. Many parses happen in one process, so the tests also depend on the parser resetting getopt
 * each time. Errors are compared as whole strings in the table of cases, which makes their wording
 * part of what is tested.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace chipplan {
namespace {

// Builds the argv in writable copies, because getopt takes char* and may reorder the pointers. The
// copies are gone when this returns, so the result must hold its own strings and not point into
// argv.
CommandLine parse(const std::vector<const char*>& arguments) {
  std::vector<std::string> texts{"chipplan"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only after texts has its final size; a later insertion could move the
  // strings and leave them dangling.
  for (std::string& text : texts) argv.push_back(text.data());
  // argv ends with a null pointer that argc doesn't count, as in main.
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(texts.size()), argv.data());
}

TEST(CommandLine, NoArgumentsIsThePlainRun) {
  const CommandLine line = parse({});
  EXPECT_EQ(line.action, CommandLine::Action::RUN);
  EXPECT_EQ(line.options.route, RouteChoice::GREEDY);
  EXPECT_FALSE(line.options.files[RunFile::PROGRAM]);
  EXPECT_FALSE(line.options.files[RunFile::SNAPSHOT]);
  // Unset, not a charset of its own, is how auto is represented.
  EXPECT_FALSE(line.options.charset);
}

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  const std::vector<const char*> spellings[] = {
      {"--route=shortest", "--program=p.txt", "--snapshot=s.bmp", "--sheet=j.html", "--charset=koi8-r"},
      {"--route", "shortest", "--program", "p.txt", "--snapshot", "s.bmp", "--sheet", "j.html", "--charset", "KOI8-R"},
      {"--rou=shortest", "--prog=p.txt", "--snap=s.bmp", "--she=j.html", "--char=Koi8-R"},
  };
  // The rows give the same options as "=value", as a separate word, and under shortened names such
  // as "--rou". The charset's case varies too, so its name must be matched without regard to case.
  for (const auto& arguments : spellings) {
    const CommandLine line = parse(arguments);
    // Stops the test on a failed parse and prints the parser's error, which says more than the
    // mismatched options that would follow.
    ASSERT_EQ(line.action, CommandLine::Action::RUN) << line.error;
    EXPECT_EQ(line.options.route, RouteChoice::SHORTEST);
    EXPECT_EQ(line.options.files[RunFile::PROGRAM], "p.txt");
    EXPECT_EQ(line.options.files[RunFile::SNAPSHOT], "s.bmp");
    EXPECT_EQ(line.options.files[RunFile::SHEET], "j.html");
    EXPECT_EQ(line.options.charset, TerminalCharset::KOI8_R);
  }
  // auto is the default: the console decides by what its output is.
  EXPECT_FALSE(parse({"--charset=utf-8", "--charset=auto"}).options.charset);
  // When an option is repeated, the last one counts.
  EXPECT_EQ(parse({"--route=shortest", "--route=greedy"}).options.route, RouteChoice::GREEDY);
}

// Mixes the three kinds of option that parsing treats differently: plain files, mapping values and
// flags, and --types, which is both a file and part of the mapping.
TEST(CommandLine, TakesTheJobFileOptionsAndHandsOnTheMappingOnes) {
  const CommandLine line = parse({"--job=board.pos", "--save-job", "board.csv", "--scale=2.5", "--chips=U*,IC?",
                                  "--side=bottom", "--base-ref=H1", "--base-hole=10,10", "--rotate=90",
                                  "--types=types.csv", "--bottom-x=negated", "--skip-unplaceable"});
  ASSERT_EQ(line.action, CommandLine::Action::RUN) << line.error;
  const RunOptions& options = line.options;
  EXPECT_EQ(options.files[RunFile::JOB], "board.pos");
  EXPECT_EQ(options.files[RunFile::SAVED_JOB], "board.csv");
  EXPECT_EQ(options.mapping.scale, 2.5);
  // The comma separates patterns, so "U*,IC?" makes two.
  EXPECT_EQ(options.mapping.chipPatterns.size(), 2u);
  EXPECT_EQ(options.mapping.side, BoardSide::BOTTOM);
  EXPECT_EQ(options.mapping.baseRef, "H1");
  EXPECT_EQ(options.mapping.baseHole.x, 10);
  EXPECT_EQ(options.mapping.rotation, 90);
  EXPECT_EQ(options.files[RunFile::TYPES], "types.csv");
  EXPECT_TRUE(options.mapping.bottomXNegated);
  EXPECT_TRUE(options.mapping.skipUnplaceable);
  // The types file is the command line's, and one of the mapping's.
  EXPECT_EQ(options.mapping.given.back(), "--skip-unplaceable");
  // Without this note, --types given without --job would pass unnoticed.
  EXPECT_NE(std::find(options.mapping.given.begin(), options.mapping.given.end(), "--types"),
            options.mapping.given.end());

  std::vector<std::string> files;
  for (const NamedFile& file : namedFiles(options)) files.push_back(file.spelling + " " + file.path);
  // Files read and files written are both listed, in the order of the table and not as typed:
  // --types comes before --save-job. No --snapshot was given, so the picture's own name is added
  // at the end.
  EXPECT_EQ(files, (std::vector<std::string>{"--job=board.pos board.pos", "--types=types.csv types.csv",
                                             "--save-job=board.csv board.csv", "the picture qorv.bmp qorv.bmp"}));
  // --snapshot takes the place of qorv.bmp, which leaves one entry and not two.
  EXPECT_EQ(namedFiles(parse({"--snapshot=s.bmp"}).options).size(), 1u);
}

TEST(CommandLine, HelpAndVersionActAsSoonAsMet) {
  EXPECT_EQ(parse({"-h"}).action, CommandLine::Action::HELP);
  // The unknown option comes after --help and is never reached; the reverse order is among the
  // usage errors below.
  EXPECT_EQ(parse({"--help", "--bogus"}).action, CommandLine::Action::HELP);
  EXPECT_EQ(parse({"-V"}).action, CommandLine::Action::VERSION);
  EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::VERSION);
  EXPECT_TRUE(versionText().starts_with("chipplan " CHIPPLAN_VERSION "\nCopyright (C) ")) << versionText();
  EXPECT_NE(versionText().find("\nLicense MIT: "), std::string::npos);
  // The help ends with where to read more, naming only a guide that was
  // found, and with how to report a fault.
  const std::string help = usageText("man chipplan", "/usr/share/doc/chipplan/guide.md");
  EXPECT_NE(
      help.find("standard error.\n\nFull documentation: man chipplan, and the guide /usr/share/doc/chipplan/guide.md\n"
                "Report a fault to whoever supplied this program, "),
      std::string::npos)
      << help;
  // With no guide the line must end right after the manual, with no comma left hanging.
  EXPECT_NE(usageText("man chipplan", "").find("\nFull documentation: man chipplan\nReport a fault"),
            std::string::npos);
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  // Each case pairs the arguments with the full error line, program name included. Several pass
  // --job only so that the missing placement file isn't a second thing wrong; others leave it out
  // to get that very error.
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--bogus"}, "chipplan: unrecognized option '--bogus'"},
      {{"-x"}, "chipplan: invalid option -- 'x'"},
      {{"--route=fastest"}, "chipplan: invalid route 'fastest' (greedy or shortest)"},
      {{"--route"}, "chipplan: option '--route' requires an argument"},
      {{"--program"}, "chipplan: option '--program' requires an argument"},
      {{"--snapshot="}, "chipplan: option '--snapshot' needs a file name"},
      {{"--sheet="}, "chipplan: option '--sheet' needs a file name"},
      {{"job.txt"}, "chipplan: extra operand 'job.txt'"},
      {{"--bogus", "--help"}, "chipplan: unrecognized option '--bogus'"},
      // getopt knows these only by their short letters, never typed here.
      {{"--help=x"}, "chipplan: option '--help' takes no value"},
      {{"--vers=1"}, "chipplan: option '--version' takes no value"},
      {{"--strict=yes"}, "chipplan: option '--strict' takes no value"},
      {{"--job="}, "chipplan: option '--job' needs a file name"},
      {{"--job=b.pos", "--types="}, "chipplan: option '--types' needs a file name"},
      {{"--types=t.csv"}, "chipplan: option '--types' maps a placement file: it needs --job=FILE"},
      // A mapping option is named as typed.
      {{"--job=b.pos", "--typ"}, "chipplan: option '--typ' requires an argument"},
      {{"--job=b.pos", "--scale"}, "chipplan: option '--scale' requires an argument"},
      {{"--job=b.pos", "--skip-unpl=yes"}, "chipplan: option '--skip-unplaceable' takes no value"},
      {{"--job=b.pos", "--rotate=45"}, "chipplan: invalid rotation '45' (0, 90, 180 or 270)"},
      {{"--job=b.pos", "--base-ref=H1", "--base-at=1,2"},
       "chipplan: options '--base-ref' and '--base-at' exclude each other"},
      {{"--skip-unplaceable"}, "chipplan: option '--skip-unplaceable' maps a placement file: it needs --job=FILE"},
      // What was typed reaches the terminal as text.
      {{"--route=\x1b[2J\x07"}, "chipplan: invalid route '\\x1b[2J\\x07' (greedy or shortest)"},
      // A start of more than one option's name is none of them.
      {{"--job=b.pos", "--base-=1"},
       "chipplan: option '--base-=1' is ambiguous; possibilities: '--base-ref' '--base-at' '--base-hole'"},
      {{"--job=b.pos", "--base-"},
       "chipplan: option '--base-' is ambiguous; possibilities: '--base-ref' '--base-at' '--base-hole'"},
  };
  // The error is compared both by itself and inside the text for standard error, which must add
  // one line end and the hint.
  for (const auto& [arguments, error] : cases) {
    const CommandLine line = parse(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::USAGE_ERROR) << error;
    EXPECT_EQ(line.error, error);
    EXPECT_EQ(usageErrorText(line), std::string(error) + "\nTry 'chipplan --help' for more information.\n");
  }
}

// Many options start with s: the flag among them is not the one meant.
TEST(CommandLine, AnAmbiguousStartNamesEveryOptionItCouldBe) {
  // With a value, "--s=x" could also be taken for a flag given a value, so this fails if the
  // parser looks for a flag before it looks for an ambiguity.
  for (const char* typed : {"--s=x", "--s"}) {
    const CommandLine line = parse({typed});
    EXPECT_EQ(line.action, CommandLine::Action::USAGE_ERROR) << typed;
    EXPECT_TRUE(line.error.starts_with("chipplan: option '" + std::string(typed) + "' is ambiguous; possibilities: "))
        << line.error;
    // Only some of the possible names are looked for, in no fixed order, so adding another option
    // that starts with s doesn't break the test.
    for (const char* option : {"'--side'", "'--skip-unplaceable'", "'--strict'", "'--snapshot'"})
      EXPECT_NE(line.error.find(option), std::string::npos) << line.error;
  }
}

}  // namespace
}  // namespace chipplan
