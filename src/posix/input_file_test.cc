#include "posix/input_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "posix/console.h"
#include "support/fake_console.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"

namespace chipplan {
namespace {

using namespace support;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

std::vector<std::string> linesOf(const std::string& path) {
  PosixInputFile file;
  file.open(path);
  std::vector<std::string> lines;
  for (std::string line; file.readLine(line);) lines.push_back(line);
  return lines;
}

int stopOpening(const std::string& path) {
  return stopCodeOf([&path] { linesOf(path); });
}

TEST(PosixInputFile, GivesLinesAcrossBlocksAndALongOneCutAsTheLast) {
  ScratchDirectory directory;
  const std::string path = directory.path() / "board.pos";
  // A line of the limit's length, one that straddles the adapter's 64 KiB
  // blocks, a CR LF end, and a last line without its end.
  const std::string atLimit(InputFile::MAX_LINE_BYTES, 'a');
  std::string lines = "first\n";
  while (lines.size() < 65536 - 10) lines += atLimit.substr(0, 1000) + "\n";
  lines += atLimit + "\nU1,1\r\n\nlast";
  std::ofstream(path) << lines;
  const auto read = linesOf(path);
  ASSERT_GE(read.size(), 5u);
  EXPECT_THAT(std::vector(read.end() - 4, read.end()), ElementsAre(atLimit, "U1,1\r", "", "last"));

  std::ofstream(path) << "first\n" << atLimit << "b\nnever read\n";
  EXPECT_THAT(linesOf(path), ElementsAre("first", atLimit + "b"));
}

// The rest of a line past the limit may never come: a device that never
// ends one, or a FIFO whose writer holds it open.
TEST(PosixInputFile, ALineLongerThanTheLimitEndsTheReadingAtOnce) {
  ScratchDirectory directory;
  const std::string fifo = directory.path() / "board.pos";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string longLine(InputFile::MAX_LINE_BYTES + 100, 'x');
  std::thread writer([&] {
    Fd fd(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
    writeAll(fd.get(), "first\n" + longLine);
    // Held open, the line would never end.
    std::this_thread::sleep_for(200ms);
  });
  PosixInputFile file;
  file.open(fifo);
  std::string line;
  ASSERT_TRUE(file.readLine(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(file.readLine(line));
  EXPECT_EQ(line, longLine.substr(0, InputFile::MAX_LINE_BYTES + 1));
  EXPECT_FALSE(file.readLine(line));
  writer.join();

  PosixInputFile zero;
  zero.open("/dev/zero");
  ASSERT_TRUE(zero.readLine(line));
  EXPECT_EQ(line, std::string(InputFile::MAX_LINE_BYTES + 1, '\0'));
  EXPECT_FALSE(zero.readLine(line));
}

// The key ends the wait for a FIFO's writer and the reading of a file
// that never ends.
TEST(PosixInputFile, TheInterruptKeyEndsTheOpenAndTheReading) {
  ScratchDirectory directory;
  const std::string fifo = directory.path() / "board.pos";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Pipe out = makePipe();
  {
    const PosixConsole console(STDIN_FILENO, out.write.get());
    PosixInputFile file;
    const DelayedAction key(50ms, interruptThisThread());
    EXPECT_THROW(file.open(fifo), Interrupted);
  }
  const PosixConsole console(STDIN_FILENO, out.write.get());
  PosixInputFile endless;
  endless.open("/dev/urandom");
  const DelayedAction key(50ms, interruptThisThread());
  std::string line;
  EXPECT_THROW(while (endless.readLine(line)){}, Interrupted);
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
