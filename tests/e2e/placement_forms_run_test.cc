// Placement files as CAD tools write them, through the real program: a form
// forced with --format or laid out with --columns plans the same job as the
// board's KiCad CSV, --list-parts lists the parts and does nothing else,
// and a header the rows do not fit is said once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/posix_test_io.h"
#include "support/run_program.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;
using support::plantMarkingProgram;
using support::ProgramRun;
using support::readFile;
using support::runProgram;
using support::ScratchDirectory;

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before a
// run starts. Binary mode keeps line ends as given.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const fs::path TESTDATA = fs::path(CHIPPLAN_SOURCE_DIR) / "src/jobfile/testdata";

// With scale 1 and H1 laid on hole 10,10, a part's table position is its offset from H1 plus 10:
// U1 at 120,-50 with H1 at 100,-100 comes to 30,60. The file names are relative, so they are
// looked up in the run's directory.
const std::vector<std::string> MAPPING = {"--scale=1", "--base-ref=H1", "--base-hole=10,10", "--types=types.csv",
                                          "--program=program.txt"};

// The run of the job file with the mapping options and `more`, in a
// directory of its own that holds the file and types.csv.
ProgramRun runOn(const ScratchDirectory& directory, const fs::path& file, std::vector<std::string> more) {
  // copy_file fails on a target that exists, so a directory serves one call only.
  fs::copy_file(TESTDATA / "types.csv", directory.path() / "types.csv");
  // A test may have written its job file here already. That one is kept, and copying it onto
  // itself would throw.
  if (!fs::exists(directory.path() / file.filename())) fs::copy_file(file, directory.path() / file.filename());
  std::vector<std::string> arguments = {"--job=" + file.filename().string()};
  arguments.insert(arguments.end(), MAPPING.begin(), MAPPING.end());
  arguments.insert(arguments.end(), more.begin(), more.end());
  // Standard input is empty: the whole job has to come from the file and the options.
  return runProgram(directory.path(), "", {.arguments = arguments});
}

// The KiCad CSV run is the yardstick: each other form must match both its console text and its
// program file. Its directory stays in scope to the end because program.txt is read from it for
// each case.
TEST(PlacementFormsRun, AForcedFormatOrOwnColumnsPlanTheSameJobAsTheKiCadCsv) {
  const ScratchDirectory kicad;
  const ProgramRun original = runOn(kicad, TESTDATA / "kicad-pos.csv", {});
  // Without a good reference the comparisons below would mean nothing, so the test stops here.
  ASSERT_EQ(original.exitCode, 0) << original.errors;

  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> options;
  } const cases[] = {
      // Mount rows whose first designator has no digit: only --format
      // says what they are.
      {"board.txt",
       "FID 0 0 0 Fiducial FID1\nH1 100 -100 0 MountingHole MH\nU1 120 -50 0 74HC04 SO14\n"
       "U2 150.5 -80.25 180 NE555 SO8\n",
       {"--format=mount"}},
      {"script.csv", readFile(TESTDATA / "script.csv"), {"--columns=ref,x,y,side,rotation,-,value", "--units=mil"}},
  };
  for (const Case& c : cases) {
    const ScratchDirectory directory;
    // Written under its final name first, so runOn finds it in place and copies only types.csv.
    writeFile(directory.path() / c.name, c.text);
    const ProgramRun run = runOn(directory, directory.path() / c.name, c.options);
    EXPECT_EQ(run.exitCode, 0) << c.name << run.errors;
    // The job files have different names, so equal output also means that the console text does
    // not depend on the name.
    EXPECT_EQ(run.output, original.output) << c.name;
    EXPECT_EQ(readFile(directory.path() / "program.txt"), readFile(kicad.path() / "program.txt")) << c.name;
  }
}

TEST(PlacementFormsRun, ColumnsForAFileWithAHeaderAreAUsageError) {
  const ScratchDirectory directory;
  const ProgramRun run = runOn(directory, TESTDATA / "kicad.pos", {"--columns=ref,x,y,rotation", "--units=mm"});
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "chipplan: kicad.pos:5: option '--columns' is for a file without a header, and this line is one [64]\n"
            "Try 'chipplan --help' for more information.\n");
}

TEST(PlacementFormsRun, ListsTheTwoSidedFilesPartsAndDoesNothingElse) {
  const ScratchDirectory directory;
  plantMarkingProgram(directory.path());
  // The files are copied by hand because runOn would add --program, which --list-parts refuses, as
  // checked further down.
  fs::copy_file(TESTDATA / "kicad.pos", directory.path() / "kicad.pos");
  fs::copy_file(TESTDATA / "types.csv", directory.path() / "types.csv");
  // Fields are separated by tabs, and an unknown one stays empty between its tabs. R1, turned by
  // 90, has a table position but no key, while 0 gives "up" and 180 "down".
  const std::string header = "designator\tvalue\tpackage\tside\tx mm\ty mm\trotation\ttable x\ttable y\tkey\tchip\n";
  struct Case {
    std::vector<std::string> options;
    // The whole listing, compared byte for byte. U2 shows the mapping with fractions: 150.5 - 100
    // + 10 = 60.5 and -80.25 + 100 + 10 = 29.75. U3 on the bottom gets no table position even with
    // --scale.
    std::string listed;
  } const cases[] = {
      {{"--scale=1", "--base-ref=H1", "--base-hole=10,10", "--types=types.csv"},
       header + "C1\t100n\tC_0603_1608Metric\ttop\t110\t-60\t0\t20\t50\tup\tno: --chips does not select it\n"
                "H1\tMountingHole\tMountingHole_3.2mm\ttop\t100\t-100\t0\t10\t10\tup\tno: the base part (--base-ref)\n"
                "R1\t10k\tR_0603_1608Metric\ttop\t112\t-62\t90\t22\t48\t\tno: --chips does not select it\n"
                "U1\t74HC04\tSOIC-14_3.9x8.7mm\ttop\t120\t-50\t0\t30\t60\tup\tyes\n"
                "U2\tNE555\tSOIC-8_3.9x4.9mm\ttop\t150.5\t-80.25\t180\t60.5\t29.75\tdown\tyes\n"
                "U3\tLM358\tSOIC-8_3.9x4.9mm\tbottom\t130\t-90\t0\t\t\t\tno: on the bottom side\n"},
      // Without --scale the table columns stay empty.
      {{"--side=bottom", "--types=types.csv"},
       header + "C1\t100n\tC_0603_1608Metric\ttop\t110\t-60\t0\t\t\t\tno: --chips does not select it\n"
                "H1\tMountingHole\tMountingHole_3.2mm\ttop\t100\t-100\t0\t\t\t\tno: --chips does not select it\n"
                "R1\t10k\tR_0603_1608Metric\ttop\t112\t-62\t90\t\t\t\tno: --chips does not select it\n"
                "U1\t74HC04\tSOIC-14_3.9x8.7mm\ttop\t120\t-50\t0\t\t\t\tno: on the top side\n"
                "U2\tNE555\tSOIC-8_3.9x4.9mm\ttop\t150.5\t-80.25\t180\t\t\t\tno: on the top side\n"
                "U3\tLM358\tSOIC-8_3.9x4.9mm\tbottom\t130\t-90\t0\t\t\t\tyes\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--job=kicad.pos", "--list-parts"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramRun run = runProgram(directory.path(), "", {.arguments = arguments});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, c.listed);
    // Why a part is left out belongs in the last column of the listing, not on standard error.
    EXPECT_EQ(run.errors, "");
  }
  // Both listings ran in this one directory, so a single look after the loop covers them both.
  for (const char* name : {"qorv.bmp", "started.txt"}) EXPECT_FALSE(fs::exists(directory.path() / name)) << name;

  const ProgramRun withProgram =
      runProgram(directory.path(), "", {.arguments = {"--job=kicad.pos", "--list-parts", "--program=p.txt"}});
  EXPECT_EQ(withProgram.exitCode, 64);
  EXPECT_EQ(withProgram.errors,
            "chipplan: option '--list-parts' plans and saves nothing: not with --program\n"
            "Try 'chipplan --help' for more information.\n");
  // Neither column gives a position, so this is bad data (65), unlike the wrong mix of options
  // above (64).
  writeFile(directory.path() / "none.txt", "Name,Amount\nU1,3\n");
  const ProgramRun unreadable = runProgram(directory.path(), "", {.arguments = {"--job=none.txt", "--list-parts"}});
  EXPECT_EQ(unreadable.exitCode, 65);
  EXPECT_EQ(unreadable.output, "");
}

// Split at spaces, "Center X" becomes two names, so the header counts 7 columns where a row such
// as U1's has 6 fields.
TEST(PlacementFormsRun, AHeaderTheRowsDoNotFitIsSaidOnceWithHowItWasRead) {
  const ScratchDirectory directory;
  writeFile(directory.path() / "board.txt",
            "Designator Footprint Center X Y Rotation Layer\n"
            "H1 MH 100 -100 0 Top\n"
            "U1 SO14 120 -50 0 Top\n"
            "U2 SO8 150.5 -80.25 180 Top\n");
  const ProgramRun run = runOn(directory, directory.path() / "board.txt", {});
  EXPECT_EQ(run.exitCode, 65);
  EXPECT_EQ(run.output, "");
  // The full text of standard error is compared, so a second message, say one for each row, would
  // fail the test.
  EXPECT_EQ(run.errors,
            "chipplan: board.txt:1: read the header as 7 columns Designator, Footprint, Center, X, Y, Rotation, Layer; "
            "line 3 has 6 fields (2 rows do not fit it); 'Center X' may be one column name [65]\n");
}

}  // namespace
}  // namespace chipplan
