/*
 * Runs the whole reader from the outside: a fixture file or a text in memory goes in with the
 * options of a command line, and the job, the problems or the notes that come out are compared
 * with what is expected. optionsOf, fixture and readFixture carry a case from its argument strings
 * to the result, and expectJob compares two jobs. The messages are matched word for word with
 * their line numbers, so a changed wording or a shifted line in a fixture fails here.
 */
#include "jobfile/read_job_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "jobfile/saved_job.h"
#include "support/job_builder.h"
#include "support/memory_input_file.h"
#include "support/run_program.h"

namespace chipplan {
namespace {

using support::MemoryInputFile;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Keeps the bare name for the input file, as the messages begin with it. EXPECT and not ASSERT,
// because ASSERT returns without a value and works only in void functions.
MemoryInputFile fixture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(CHIPPLAN_SOURCE_DIR) / "src/jobfile/testdata" / name;
  EXPECT_TRUE(std::filesystem::exists(path)) << name;
  return MemoryInputFile(name, support::readFile(path));
}

// The types file is the command line's own option; the reader gets its file.
constexpr std::string_view TYPES_OPTION = "--types=";

MappingOptions optionsOf(const std::vector<std::string>& arguments) {
  MappingOptions options;
  for (const std::string& argument : arguments) {
    // Without '=' find gives npos, which min turns into the length: '--skip-unplaceable' is then
    // all name and has an empty value. For '--scale=1' equals is 7, the name is the 5 characters
    // from 2 on, 'scale', and the value '1'.
    const std::size_t equals = std::min(argument.find('='), argument.size());
    const std::string name = argument.substr(2, equals - 2);
    const std::string value = equals < argument.size() ? argument.substr(equals + 1) : "";
    // Noted as given but not set, since its value is a file that readFixture opens. For the others
    // a false result of setMappingOption means that the option was taken.
    if (argument.starts_with(TYPES_OPTION))
      noteMappingOption(options, name);
    else
      EXPECT_FALSE(setMappingOption(options, name, value)) << argument;
  }
  return options;
}

struct Read {
  PlacementJob job;
  std::vector<std::string> problems, notes;
};

Read readFixture(const std::string& name, const std::vector<std::string>& arguments) {
  const MappingOptions options = optionsOf(arguments);
  MemoryInputFile file = fixture(name);
  std::optional<MemoryInputFile> types;
  for (const std::string& argument : arguments)
    if (argument.starts_with(TYPES_OPTION)) types = fixture(argument.substr(TYPES_OPTION.size()));
  Read read;
  const JobFileReport report = readJobFile(file, options, types ? &*types : nullptr, read.job);
  read.problems = report.problems();
  read.notes = report.notes();
  return read;
}

// Compares without a tolerance. A differing count ends the comparison before the loop can run over
// entries that one of the jobs does not have; as ASSERT leaves only this function, the caller
// still goes on to its next case. The loop starts at 0, so the entry before chip 1 has to match as
// well.
void expectJob(const PlacementJob& job, const PlacementJob& expected, const std::string& what) {
  ASSERT_EQ(job.chipCount, expected.chipCount) << what;
  for (int k = 0; k <= expected.chipCount; ++k) {
    EXPECT_EQ(job.sites[k].x, expected.sites[k].x) << what << " chip " << k;
    EXPECT_EQ(job.sites[k].y, expected.sites[k].y) << what << " chip " << k;
    EXPECT_EQ(job.setups[k].typeCode, expected.setups[k].typeCode) << what << " chip " << k;
    EXPECT_EQ(job.setups[k].keyFlag, expected.setups[k].keyFlag) << what << " chip " << k;
  }
}

// The same two chips of one board, U1 (74HC04, 0°) and U2 (NE555, 180°),
// as each format writes them; U3 lies on the bottom side.
TEST(ReadJobFile, ReadsEachFormatIntoTheSameJob) {
  const std::vector<std::string> types = {"--scale=1", "--base-hole=10,10", "--types=types.csv"};
  // The shared options go in front, so that one of the same name in more comes later and wins:
  // '--scale=2' follows '--scale=1', and '--base-hole=100,100' replaces 10,10.
  const auto plus = [&](std::vector<std::string> more) {
    more.insert(more.begin(), types.begin(), types.end());
    return more;
  };
  // From the base hole at (10, 10), U1 lies 20 and 50 units away, U2 50.5 and 19.75. Other
  // expected jobs follow from that: at scale 2, U1 lands at 10 + 40 = 50 and 10 + 100 = 110;
  // turned by 180 degrees about a base hole at (100, 100), it lands at 100 - 20 = 80 and 100 - 50
  // = 50, and its key flag goes from 0 to 1.
  const PlacementJob twoChips = support::jobWithChips({{30, 60, 12, 0}, {60.5, 29.75, 21, 1}}, {10, 10});
  // In whitespace.txt and units.csv the distances are round in inches: 35.4 is 10 + 25.4, one
  // inch, and 22.7 is 10 + 12.7, half an inch. units.csv has no --types and still gets the codes
  // 12 and 21, so they come from the file itself. saved-job.csv is read without any option.
  struct Case {
    const char* file;
    std::vector<std::string> options;
    PlacementJob job;
    std::vector<std::string> notes;
  } const cases[] = {
      {"kicad.pos",
       plus({"--base-ref=H1"}),
       twoChips,
       {"kicad.pos: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"kicad-pos.csv",
       plus({"--base-at=100,-100"}),
       twoChips,
       {"kicad-pos.csv: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"semicolons.csv",
       types,
       twoChips,
       {"semicolons.csv: left out 2 parts: 1 that --chips does not select, 1 on the bottom side"}},
      {"tabs.txt", types, twoChips, {"tabs.txt: left out 1 part: 1 on the bottom side"}},
      {"comment-header.csv",
       types,
       twoChips,
       {"comment-header.csv: left out 2 parts: 1 that --chips does not select, 1 on the bottom side"}},
      {"whitespace.txt",
       types,
       support::jobWithChips({{35.4, 60.8, 12, 0}, {22.7, 16.35, 21, 1}}, {10, 10}),
       {"whitespace.txt: left out 1 part: 1 on the bottom side"}},
      {"units.csv",
       {"--scale=1", "--base-hole=10,10"},
       support::jobWithChips({{30, 22.7, 12, 0}, {22.7, 29.75, 21, 1}}, {10, 10}),
       {"units.csv: left out 1 part: 1 on the bottom side"}},
      {"semicolons.csv",
       plus({"--scale=2"}),
       support::jobWithChips({{50, 110, 12, 0}, {111, 49.5, 21, 1}}, {10, 10}),
       {"semicolons.csv: left out 2 parts: 1 that --chips does not select, 1 on the bottom side"}},
      {"kicad.pos",
       plus({"--base-ref=H1", "--base-hole=100,100", "--rotate=180"}),
       support::jobWithChips({{80, 50, 12, 1}, {49.5, 80.25, 21, 0}}, {100, 100}),
       {"kicad.pos: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"kicad.pos",
       plus({"--chips=U[13]", "--base-ref=H1"}),
       support::jobWithChips({{30, 60, 12, 0}}, {10, 10}),
       {"kicad.pos: left out 4 parts: 3 that --chips does not select, 1 on the bottom side"}},
      {"bottom.csv",
       plus({"--side=bottom", "--base-ref=H1", "--base-hole=100,100"}),
       support::jobWithChips({{90, 120, 30, 0}, {110, 130, 21, 1}}, {100, 100}),
       {"bottom.csv: left out 1 part: 1 on the top side"}},
      {"bottom-negated.csv",
       plus({"--side=bottom", "--bottom-x=negated", "--base-at=-100,100", "--base-hole=100,100"}),
       support::jobWithChips({{90, 120, 30, 0}, {110, 130, 21, 1}}, {100, 100}),
       {}},
      {"saved-job.csv", {}, support::jobWithChips({{40, 30, 12, 0}, {60.5, 29.75, 21, 1}}, {35, 16}), {}},
      {"board.mnt", plus({"--base-ref=H1"}), twoChips, {"board.mnt: left out 2 parts: 2 that --chips does not select"}},
      {"board.mnb",
       plus({"--side=bottom", "--base-at=100,-100", "--base-hole=100,100"}),
       support::jobWithChips({{70, 110, 30, 0}}, {100, 100}),
       {}},
      // Own columns over a mount file keep its millimetres and its side.
      {"board.mnb",
       plus({"--format=mount", "--columns=ref,x,y,rotation,-,package", "--side=bottom", "--base-at=100,-100",
             "--base-hole=100,100"}),
       support::jobWithChips({{70, 110, 40, 1}}, {100, 100}),
       {}},
      {"script.csv",
       plus({"--columns=ref,x,y,side,rotation,-,value", "--units=mil", "--base-ref=H1"}),
       twoChips,
       {"script.csv: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"fusion.txt",
       plus({"--base-ref=H1"}),
       twoChips,
       {"fusion.txt: left out 2 parts: 2 that --chips does not select"}},
      {"allegro.txt",
       {"--scale=1", "--base-hole=10,10", "--types=package-types.csv", "--base-ref=H1"},
       twoChips,
       {"allegro.txt: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"allegro-v2.txt",
       plus({"--base-ref=H1"}),
       twoChips,
       {"allegro-v2.txt: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"utf16le.csv",
       plus({"--base-ref=H1"}),
       twoChips,
       {"utf16le.csv: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"utf16be.csv",
       plus({"--base-ref=H1"}),
       twoChips,
       {"utf16be.csv: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"fritzing.csv",
       plus({"--base-ref=H1"}),
       twoChips,
       {"fritzing.csv: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"geda.xy",
       plus({"--base-ref=H1"}),
       twoChips,
       {"geda.xy: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"altium.txt",
       plus({"--base-ref=H1"}),
       twoChips,
       {"altium.txt: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"kicad4.pos",
       plus({"--base-ref=H1"}),
       twoChips,
       {"kicad4.pos: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"multiline.csv",
       plus({"--base-ref=H1"}),
       twoChips,
       {"multiline.csv: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
      {"unnamed.csv",
       plus({"--base-ref=H1"}),
       twoChips,
       {"unnamed.csv:4: a row without a designator, left out",
        "unnamed.csv: left out 3 parts: 2 that --chips does not select, 1 on the bottom side"}},
  };
  for (const Case& c : cases) {
    const Read read = readFixture(c.file, c.options);
    // A job is filled only when no problem was found, so a problem here explains a mismatch in the
    // job below.
    EXPECT_THAT(read.problems, ElementsAre()) << c.file;
    EXPECT_THAT(read.notes, ElementsAreArray(c.notes)) << c.file;
    expectJob(read.job, c.job, c.file);
  }
}

TEST(ReadJobFile, ListsEveryProblemWithItsLineAndLeavesTheJobAlone) {
  // One run names the faults of five chips in line order, although they come from different
  // checks: '12x.0000' fails as a number, while the 310 of U5 is known only after base and scale
  // are applied. U1 could be placed, but no part of the job is filled, and chipCount stays 0.
  const Read read =
      readFixture("problems.pos", {"--scale=1", "--types=types.csv", "--base-at=100,-100", "--base-hole=10,10"});
  EXPECT_THAT(read.problems,
              ElementsAre("problems.pos:4: U2 at 90° cannot be placed key up or key down",
                          "problems.pos:5: U3 has no type code: no line of types.csv matches its value 'TL431' "
                          "or package 'SOT-23'",
                          "problems.pos:6: '12x.0000' is not a number (U4, X)",
                          "problems.pos:7: U5 lands at (310, 60) on the table, outside 0..250 (move it with "
                          "--base-hole or --base-at, or check --scale and --rotate)",
                          "problems.pos:8: 'middle' is no side, top or bottom (U6)"));
  EXPECT_EQ(read.job.chipCount, 0);
}

TEST(ReadJobFile, SkipsTheUnplaceableChipsWithANoteEach) {
  const Read read = readFixture("problems.pos", {"--scale=1", "--types=types.csv", "--base-at=100,-100",
                                                 "--base-hole=10,10", "--skip-unplaceable", "--chips=U[125]"});
  EXPECT_THAT(read.problems, ElementsAre());
  EXPECT_THAT(read.notes,
              ElementsAre("problems.pos: left out 3 parts: 3 that --chips does not select",
                          "problems.pos:4: U2 at 90° cannot be placed key up or key down; left out "
                          "(--skip-unplaceable)",
                          "problems.pos:7: U5 lands at (310, 60) on the table, outside 0..250 (move it with "
                          "--base-hole or --base-at, or check --scale and --rotate); left out (--skip-unplaceable)"));
  expectJob(read.job, support::jobWithChips({{30, 60, 12, 0}}, {10, 10}), "problems.pos");
}

TEST(ReadJobFile, SaysWhatTheOptionsLeaveOpen) {
  struct Case {
    const char* file;
    std::vector<std::string> options;
    std::vector<std::string> problems;
  } const cases[] = {
      {"kicad.pos",
       {"--types=types.csv"},
       {"kicad.pos: a placement file needs --scale=UNITS_PER_MM (table units per millimetre)"}},
      {"kicad.pos",
       {"--scale=1", "--base-ref=H9", "--types=types.csv"},
       {"kicad.pos: base designator 'H9' not found (--base-ref)"}},
      {"kicad.pos",
       {"--scale=1", "--chips=IC*", "--types=types.csv"},
       {"kicad.pos: no part of the top side is a chip by --chips"}},
      {"kicad.pos",
       {"--scale=1", "--base-ref=H1", "--base-hole=10,10"},
       {"kicad.pos:9: U1 has no type code: give --types=FILE, or a Code column",
        "kicad.pos:10: U2 has no type code: give --types=FILE, or a Code column"}},
      {"board.mnb",
       {"--scale=1", "--types=types.csv"},
       {"board.mnb: the parts of a .mnb file are bottom parts: place them with --side=bottom"}},
      {"script.csv",
       {"--scale=1"},
       {"script.csv: no header line names a designator, X, Y and rotation column; for rows without one, as on line "
        "1, give their columns with --columns=ref,x,y,rotation,... and their unit with --units"}},
      {"script.csv",
       {"--scale=1", "--types=types.csv", "--columns=ref,x,y,side,rotation,-,value"},
       {"script.csv: the file states no unit for X and Y: give --units=mm, --units=mil or --units=inch"}},
      {"allegro-v2.txt",
       {"--scale=1", "--types=types.csv", "--units=mm", "--base-ref=H1"},
       {"allegro-v2.txt: the file states its unit as mil, --units says mm"}},
      {"unknown.txt",
       {},
       {"unknown.txt: neither a chipplan job nor a placement file: no header line names a designator, X, Y and "
        "rotation column, nor chip,x,y,typeCode,keyFlag"}},
  };
  for (const Case& c : cases)
    EXPECT_THAT(readFixture(c.file, c.options).problems, ElementsAreArray(c.problems)) << c.file;
}

// What the whole file lacks is what to fix first: it is never among the
// problems counted past the fiftieth.
TEST(ReadJobFile, ListsTheWholeFilesProblemsThenFiftyInAllThenCountsTheRest) {
  std::string text = "Ref,X,Y,Rot,Code\n";
  // Chip k stands on line k + 1. With the two problems of the whole file the 60 bad rows make 62;
  // the list keeps 50 of them, those 2 and the rows of U1 to U48, and its 51st entry counts the
  // other 12.
  for (int k = 1; k <= 60; ++k) text += "U" + std::to_string(k) + ",x,1,0,5\n";
  MemoryInputFile file("bad.csv", text);
  PlacementJob job;
  const auto problems = readJobFile(file, optionsOf({}), nullptr, job).problems();
  ASSERT_EQ(problems.size(), 51u);
  EXPECT_EQ(problems[0], "bad.csv: a placement file needs --scale=UNITS_PER_MM (table units per millimetre)");
  EXPECT_EQ(problems[1], "bad.csv: 60 chips selected, the table takes at most 30 (choose fewer with --chips)");
  EXPECT_EQ(problems[2], "bad.csv:2: 'x' is not a number (U1, X)");
  EXPECT_EQ(problems[49], "bad.csv:49: 'x' is not a number (U48, X)");
  EXPECT_EQ(problems[50], "and 12 more problems");
}

// The base part must be one: two of its name would each be a base.
TEST(ReadJobFile, RefusesABasePartListedTwice) {
  MemoryInputFile file("twice.csv", "Ref,X,Y,Rot,Code\nH1,0,0,0,\nU1,1,1,0,5\nH1,3,3,0,\n");
  PlacementJob job;
  EXPECT_THAT(readJobFile(file, optionsOf({"--scale=1", "--base-ref=H1"}), nullptr, job).problems(),
              ElementsAre("twice.csv:4: H1, the base part of --base-ref, is listed twice (first on line 2)"));
}

// No chip is dropped because the reader stopped keeping chips: when more
// are selected than it keeps, --skip-unplaceable cannot judge the rest.
TEST(ReadJobFile, SaysSoWhenSelectedChipsPassTheLimitOfThoseKept) {
  // The first 1000 chips are turned by 90 degrees and cannot be placed; the five that can, U1001
  // to U1005, lie beyond the limit. Were only the kept chips judged, all of those would be skipped
  // and the five good ones lost without a word.
  std::string text = "Ref,X,Y,Rot,Code\n";
  for (int k = 1; k <= 1000; ++k) text += "U" + std::to_string(k) + ",1,1,90,5\n";
  for (int k = 1001; k <= 1005; ++k) text += "U" + std::to_string(k) + ",1,1,0,5\n";
  MemoryInputFile file("turned.csv", text);
  PlacementJob job;
  const auto problems = readJobFile(file, optionsOf({"--scale=1", "--skip-unplaceable"}), nullptr, job).problems();
  EXPECT_THAT(problems, ElementsAre("turned.csv: 1005 chips selected, more than the 1000 that are read whole: "
                                    "--skip-unplaceable cannot judge the rest (choose fewer with --chips)"));
  EXPECT_EQ(job.chipCount, 0);
}

TEST(ReadJobFile, AQuoteLeftOpenIsNamedByTheLineItOpenedOn) {
  MemoryInputFile file("open.csv",
                       "Ref,X,Y,Rot,Code,Description\nU1,1,1,0,5,\"two\nlines\"\nU2,2,2,0,5,\"never\n\nU3,3,3,0,5,\n");
  PlacementJob job;
  EXPECT_THAT(readJobFile(file, optionsOf({"--scale=1"}), nullptr, job).problems(),
              ElementsAre("open.csv:4: a quote opened on this line is never closed"));
}

TEST(ReadJobFile, RefusesAChipListedTwice) {
  MemoryInputFile file("twice.csv", "Ref,X,Y,Rot,Code\nU1,1,1,0,5\nU2,2,2,0,5\nU1,3,3,0,5\n");
  PlacementJob job;
  EXPECT_THAT(readJobFile(file, optionsOf({"--scale=1"}), nullptr, job).problems(),
              ElementsAre("twice.csv:4: U1 is listed twice (first on line 2)"));
}

TEST(ReadJobFile, CountsTheChipsBeyondWhatTheTableTakes) {
  std::string text = "Ref,X,Y,Rot,Code\n";
  // Twice as many chips as are read whole, yet the message gives the true 2000: counting goes on
  // after keeping stops. The limit of 1000 goes unmentioned, as --skip-unplaceable is not given.
  for (int k = 1; k <= 2000; ++k) text += "U" + std::to_string(k) + ",1,1,0,5\n";
  MemoryInputFile file("many.csv", text);
  PlacementJob job;
  EXPECT_THAT(readJobFile(file, optionsOf({"--scale=1"}), nullptr, job).problems(),
              ElementsAre("many.csv: 2000 chips selected, the table takes at most 30 (choose fewer with --chips)"));
}

TEST(ReadJobFile, AnImportedJobSavedReadsBackTheSame) {
  const Read imported =
      readFixture("kicad.pos", {"--scale=1", "--base-ref=H1", "--base-hole=10,10", "--types=types.csv"});
  // Read back with default options, since a saved job needs no scale, base or types and would
  // refuse them. The comparison is exact, so savedJobText has to write coordinates such as 60.5
  // and 29.75 without loss.
  MemoryInputFile saved("saved.csv", savedJobText(imported.job));
  PlacementJob job;
  EXPECT_TRUE(readJobFile(saved, {}, nullptr, job).ok());
  expectJob(job, imported.job, "saved.csv");
}

}  // namespace
}  // namespace chipplan
