/*
 * Checks saveTableProgram against an in-memory file, for the exact bytes written and for the stop
 * code when writing fails.
 */
#include "program/program_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_console.h"
#include "support/memory_output_file.h"

namespace chipplan {
namespace {

using support::MemoryOutputFile;

TEST(SaveTableProgram, WritesTheProgramLinesEachWithALineFeed) {
  PlacementJob job;
  job.chipCount = 1;
  job.programLines[0] = "A";
  job.programLines[1] = "BC";
  job.programLines[2] = "D";
  job.programLines[3] = "never written";
  MemoryOutputFile file;
  saveTableProgram(job, file, "program.txt");
  EXPECT_EQ(file.name, "program.txt");
  EXPECT_TRUE(file.closed);
  EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "A\nBC\nD\n");
}

TEST(SaveTableProgram, AFailedFileStopsWithItsCode) {
  PlacementJob job;
  MemoryOutputFile file;
  file.failingWrite = 1;
  file.writeError = 28;
  // The file's own error number must come through as the stop code.
  EXPECT_EQ(support::stopCodeOf([&] { saveTableProgram(job, file, "program.txt"); }), 28);
}

}  // namespace
}  // namespace chipplan
