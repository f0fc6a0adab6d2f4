/*
 * Writes files into a scratch directory and reads them back through PosixInputFile. linesOf
 * collects lines until readLine gives false, and stopOpening makes the same pass but turns a
 * FatalStop into its code, so the tests compare either lines or error numbers.
 */
#include "posix/input_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "job/fatal_stop.h"
#include "support/run_program.h"

namespace chipplan {
namespace {

using support::ScratchDirectory;
using ::testing::ElementsAre;

std::vector<std::string> linesOf(const std::string& path) {
  PosixInputFile file;
  file.open(path);
  std::vector<std::string> lines;
  for (std::string line; file.readLine(line);) lines.push_back(line);
  return lines;
}

int stopOpening(const std::string& path) {
  try {
    linesOf(path);
  } catch (const FatalStop& stop) {
    return stop.code;
  }
  // No error number is 0, so 0 can stand for a pass without a stop.
  return 0;
}

TEST(PosixInputFile, GivesLinesAcrossBlocksAndCutsALongOne) {
  ScratchDirectory directory;
  const std::string path = directory.path() / "board.pos";
  // Lines that straddle the adapter's 64 KiB blocks, a line far longer than
  // any kept, a CR LF end, and a last line without its end.
  const std::string filler(70000, 'a');
  // The filler starts at byte 6 and its line end is byte 70006, past the first block's 65536
  // bytes, so that line takes a second fill. The temporary stream closes at the end of the
  // statement, before the file is read.
  std::ofstream(path) << "first\n" << filler << "\nU1,1\r\n\nlast";
  const auto lines = linesOf(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], filler.substr(0, InputFile::MAX_LINE_BYTES + 1));
  EXPECT_THAT(std::vector(lines.begin() + 2, lines.end()), ElementsAre("U1,1\r", "", "last"));
}

TEST(PosixInputFile, AnEmptyFileHasNoLineAndAFileEndingInALineEndNoEmptyLast) {
  ScratchDirectory directory;
  const std::string empty = directory.path() / "empty", one = directory.path() / "one";
  std::ofstream(empty) << "";
  std::ofstream(one) << "row\n";
  EXPECT_TRUE(linesOf(empty).empty());
  EXPECT_THAT(linesOf(one), ElementsAre("row"));
}

TEST(PosixInputFile, AFileThatCannotBeReadStopsWithTheSystemsErrorNumber) {
  ScratchDirectory directory;
  EXPECT_EQ(stopOpening(directory.path() / "missing.pos"), ENOENT);
  EXPECT_EQ(stopOpening(directory.path()), EISDIR);
}

}  // namespace
}  // namespace chipplan
