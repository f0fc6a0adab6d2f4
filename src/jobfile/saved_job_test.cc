/*
 * Checks the saved job format from both sides: the exact text written, and what the reader
 * accepts, refuses and reports. Most cases pass text through read() and compare the report's
 * problems as whole strings, so a changed message or line number fails them. The round trip feeds
 * written text straight back and compares the reals exactly, without a tolerance.
 */
#include "jobfile/saved_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "jobfile/read_job_file.h"
#include "support/job_builder.h"
#include "support/memory_input_file.h"
#include "support/memory_output_file.h"

namespace chipplan {
namespace {

using support::jobWithChips;
using ::testing::ElementsAre;

// The file name given here is the "job.csv" that starts each expected problem.
JobFileReport read(std::string text, PlacementJob& job, const MappingOptions& options = {}) {
  support::MemoryInputFile file("job.csv", std::move(text));
  return readJobFile(file, options, nullptr, job);
}

void expectSameChips(const PlacementJob& read, const PlacementJob& written) {
  // The counts must agree before the loop, whose limit comes from the written job alone. With a
  // count below 1 the loop still compares row 0.
  ASSERT_EQ(read.chipCount, written.chipCount);
  for (int k = 0; k <= std::max<int>(written.chipCount, 0); ++k) {
    EXPECT_EQ(read.sites[k].x, written.sites[k].x) << k;
    EXPECT_EQ(read.sites[k].y, written.sites[k].y) << k;
    EXPECT_EQ(read.setups[k].typeCode, written.setups[k].typeCode) << k;
    EXPECT_EQ(read.setups[k].keyFlag, written.setups[k].keyFlag) << k;
  }
}

TEST(SavedJob, IsWrittenAsAHeaderAndARowForTheBaseHoleAndEachChip) {
  // The base hole lies far off the table on purpose, since its position has no range check. 0.1
  // must come out in its shortest form.
  PlacementJob job = jobWithChips({{40, 30, 12, 0}, {250, 0.1, 998.5, 1}}, {-5, 1e38});
  EXPECT_EQ(savedJobText(job),
            "# chipplan job: chip 0 is the base hole; x, y in table units; keyFlag 0 key up, 1 key down\n"
            "chip,x,y,typeCode,keyFlag\n"
            "0,-5,1e+38,0,0\n"
            "1,40,30,12,0\n"
            "2,250,0.1,998.5,1\n");
}

TEST(SavedJob, IsSavedWholeUnderItsName) {
  const PlacementJob job = jobWithChips({{40, 30, 12, 0}}, {35, 16});
  support::MemoryOutputFile file;
  saveJob(job, file, "board.csv");
  EXPECT_EQ(file.name, "board.csv");
  EXPECT_TRUE(file.closed);
  EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), savedJobText(job));
}

TEST(SavedJob, ReadsBackAsTheSameJob) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> coordinate(0, 250), code(0, 999), anywhere(-1e30, 1e30);
  std::vector<PlacementJob> jobs = {jobWithChips({}), jobWithChips({{0, 250, 999, 1}}, {0.1, -0.3})};
  PlacementJob full;
  full.chipCount = MAX_CHIPS;
  full.sites[0] = {anywhere(random), anywhere(random)};
  for (int k = 1; k <= MAX_CHIPS; ++k) {
    full.sites[k] = {coordinate(random), coordinate(random)};
    full.setups[k] = {code(random), static_cast<double>(k % 2)};
  }
  jobs.push_back(full);
  // A count typed below 1, and a base hole corrected as chip 0.
  PlacementJob low = jobWithChips({}, {3, 4});
  // Written as the row "-7,,,," after row 0. The typeCode 5 and keyFlag 1 of the base hole belong
  // to no chip, yet must survive the round trip.
  low.chipCount = -7;
  low.setups[0] = {5, 1};
  jobs.push_back(low);
  for (const PlacementJob& written : jobs) {
    // A fresh job for each round, so values left from the one before cannot hide a row that was
    // not copied.
    PlacementJob job;
    const JobFileReport report = read(savedJobText(written), job);
    EXPECT_THAT(report.problems(), ElementsAre());
    expectSameChips(job, written);
  }
}

TEST(SavedJob, TakesWhatASpreadsheetOrAnEditorWrites) {
  const PlacementJob expected = jobWithChips({{12.5, 30, 7, 1}}, {35, 16});
  // The first text has a short base row. The second has a byte order mark, CRLF ends, semicolons,
  // decimal commas and empty base fields. The third has tabs, quoted names, a blank line, a
  // comment that names nothing and no final line end.
  for (const char* text : {
           "chip,x,y,typeCode,keyFlag\n0,35,16\n1,12.5,30,7,1\n",
           "\xEF\xBB\xBF# made by hand\r\nChip;X;Y;Type code;Key flag\r\n0;35;16;;\r\n1;12,5;30;7;1\r\n",
           "\"chip\"\t\"x\"\t\"y\"\t\"type_code\"\t\"key-flag\"\n\n0\t35\t16\t0\t0\n# chip 1\n1\t12,5\t30\t7\t1",
       }) {
    PlacementJob job;
    const JobFileReport report = read(text, job);
    EXPECT_THAT(report.problems(), ElementsAre()) << text;
    expectSameChips(job, expected);
  }
}

TEST(SavedJob, ListsEveryProblemAndLeavesTheJobAlone) {
  // Starts with one chip, so the last two expectations can show that a failed read changed
  // nothing.
  PlacementJob job = jobWithChips({{1, 2, 3, 0}});
  // Row 4 comes where 3 is due and is reported once; row 5 then counts as in order and is reported
  // only for its three fields. Row 2 shows that one row can give several problems.
  const JobFileReport report = read(
      "chip,x,y,typeCode,keyFlag\n"
      "0,abc,16,0,0\n"
      "1,260,30,12,0\n"
      "2,10,-1,1000,0.5\n"
      "4,1,1,1,0\n"
      "5,1,1\n"
      "6,\"1,1,1,0\n",
      job, [] {
        // A mapping option has no use for a chipplan job file and is itself a problem, listed
        // ahead of those of the rows.
        MappingOptions options;
        setMappingOption(options, "scale", "10");
        return options;
      }());
  EXPECT_THAT(
      report.problems(),
      ElementsAre("job.csv: a chipplan job file takes no --scale (they map placement files)",
                  "job.csv:2: 'abc' is not a number (base hole, x)", "job.csv:3: 260 is outside 0..250 (chip 1, x)",
                  "job.csv:4: -1 is outside 0..250 (chip 2, y)", "job.csv:4: 1000 is outside 0..999 (chip 2, typeCode)",
                  "job.csv:4: 0.5 is no keyFlag: 0 key up, 1 key down (chip 2)",
                  "job.csv:5: '4' where chip 3 comes next (rows 0, 1, 2, ... in order)",
                  "job.csv:6: 3 fields where chip,x,y,typeCode,keyFlag has 5", "job.csv:7: a quote is left open"));
  EXPECT_EQ(job.chipCount, 1);
  EXPECT_EQ(job.sites[1].x, 1);
}

// A saved job holds what the dialogue could have read: a number it would
// read as another real, or not at all, is no number of a job.
TEST(SavedJob, TakesOnlyNumbersTheDialogueReadsAsTheSameReal) {
  PlacementJob job;
  // Chip 3 draws no problem: neither an exponent nor a very small value is refused as such, as
  // 3e-39 passes where 1e-39 does not.
  const JobFileReport report = read(
      "chip,x,y,typeCode,keyFlag\n"
      "0,1e-300,5,0,0\n"
      "1,1e-39,30,7,0\n"
      "2,5e-324,30,7,0\n"
      "3,3e-39,1.5e2,7,0\n",
      job);
  const std::string why = " is a number the dialogue reads as another real, or not at all";
  EXPECT_THAT(report.problems(),
              ElementsAre("job.csv:2: '1e-300'" + why + " (base hole, x)", "job.csv:3: '1e-39'" + why + " (chip 1, x)",
                          "job.csv:4: '5e-324'" + why + " (chip 2, x)"));
  // With semicolons between the fields, "1,5" is a single field and reads as 1.5.
  PlacementJob commas;
  EXPECT_THAT(read("chip;x;y;typeCode;keyFlag\n0;1,5;2;;\n1;3e-39;2,25;7;0\n", commas).problems(), ElementsAre());
  EXPECT_EQ(commas.sites[0].x, 1.5);
  EXPECT_EQ(commas.sites[1].x, 3e-39);
}

TEST(SavedJob, RefusesMoreChipsThanTheTableTakesAndAFileWithoutTheBaseHole) {
  std::string rows = "chip,x,y,typeCode,keyFlag\n0,0,0,0,0\n";
  // Each of the 32 rows is valid by itself. Only finish() sees that there are too many, so the
  // report holds one problem and not one for each extra row.
  for (int k = 1; k <= 32; ++k) rows += std::to_string(k) + ",1,1,1,0\n";
  PlacementJob job;
  EXPECT_THAT(read(rows, job).problems(), ElementsAre("job.csv: 32 chips: the table takes at most 30"));
  EXPECT_THAT(read("chip,x,y,typeCode,keyFlag\n", job).problems(), ElementsAre("job.csv: no row 0, the base hole"));
  EXPECT_THAT(read("chip,x,y,typeCode,keyFlag\n0,1,1\n-3,,,,\n1,1,1,1,0\n", job).problems(),
              ElementsAre("job.csv:4: a count below 1 must be the last row, with no other field"));
}

}  // namespace
}  // namespace chipplan
