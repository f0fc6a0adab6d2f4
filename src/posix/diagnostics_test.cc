#include "posix/diagnostics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/posix_test_io.h"

namespace chipplan {
namespace {

TEST(PosixDiagnostics, WritesEachLineWithItsEnd) {
  support::Pipe pipe = support::makePipe();
  PosixDiagnostics diagnostics(pipe.write.get());
  diagnostics.line("chipplan: board.pos:17: U3 at 90° cannot be placed key up or key down [65]");
  diagnostics.line("");
  // A pipe reports its end only once every write end is closed, so reading to the end needs this
  // first.
  pipe.write.reset();
  EXPECT_EQ(support::readToEnd(pipe.read.get()),
            "chipplan: board.pos:17: U3 at 90° cannot be placed key up or key down [65]\n\n");
}

// A designator that clears the screen or sets the window title reaches the
// terminal as text.
TEST(PosixDiagnostics, WritesControlBytesAndBytesThatAreNoUtf8AsHex) {
  support::Pipe pipe = support::makePipe();
  PosixDiagnostics diagnostics(pipe.write.get());
  using namespace std::string_literals;
  diagnostics.line("chipplan: board.pos:2: U\x1B[2J\x1B]0;title\x07\0 at 90° (10kΩ) \xC2\x9B\xFF"s);
  const std::string longLine(10000, 'a');
  diagnostics.line(longLine + "\x1B");
  pipe.write.reset();
  EXPECT_EQ(
      support::readToEnd(pipe.read.get()),
      "chipplan: board.pos:2: U\\x1b[2J\\x1b]0;title\\x07\\x00 at 90° (10kΩ) \\xc2\\x9b\\xff\n" + longLine + "\\x1b\n");
}

TEST(PosixDiagnostics, AClosedStandardErrorIsNoFailure) {
  support::Pipe pipe = support::makePipe();
  pipe.read.reset();
  // As the program runs: a write to a pipe without a reader fails with EPIPE.
  const auto previous = signal(SIGPIPE, SIG_IGN);
  PosixDiagnostics(pipe.write.get()).line("nobody reads this");
  PosixDiagnostics(-1).line("nor this");
  signal(SIGPIPE, previous);
}

}  // namespace
}  // namespace chipplan
