/*
 * Checks PosixDiagnostics through pipes: what arrives at the read end is compared byte for byte,
 * and a write that cannot succeed must pass without an exception or a signal.
 */
#include "posix/diagnostics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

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
