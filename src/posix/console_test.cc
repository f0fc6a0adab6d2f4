// The console on real descriptors: pipes, files and pseudo-terminals.
#include "posix/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <thread>

#include "job/fatal_stop.h"
#include "support/posix_test_io.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using namespace support;

// Kept in CP866, as the console takes its text: a pipe must return these very bytes, a terminal
// their UTF-8 form.
constexpr std::string_view PROMPT = "Введите количество микросхем : "_cp866;

// The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would never
// end.
std::string allByteValues() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Where a console's output or input goes, and how the test sees it.
struct Channel {
  const char* name;
  // A writing end and a reading end (one file, twice, for a file).
  std::function<std::pair<Fd, Fd>()> open;
};

const Channel CHANNELS[] = {
    {"pipe",
     [] {
       Pipe p = makePipe();
       return std::pair{std::move(p.write), std::move(p.read)};
     }},
    {"file",
     [] {
       Fd file = makeTemporaryFile();
       // dup gives a second descriptor on the same open file, so both ends share one offset and a
       // reader must rewind first.
       Fd other(dup(file.get()));
       return std::pair{std::move(file), std::move(other)};
     }},
};

TEST(PosixConsoleOutput, PipeOrFileGetsTheBytesUnchangedAndNothingElse) {
  // A UTF-8 locale alone must not turn on conversion or terminal sequences.
  const ScopedEnv locale("LC_ALL", "C.UTF-8");
  // Among the 256 values are NUL, escape and the upper half, which a conversion or a C string
  // would alter or cut short.
  const std::string text = allByteValues() + std::string(PROMPT) + "\n";
  for (const Channel& channel : CHANNELS) {
    SCOPED_TRACE(channel.name);
    auto [consoleEnd, testEnd] = channel.open();
    {
      PosixConsole console(STDIN_FILENO, consoleEnd.get());
      console.write(text);
      // Neither this, the notice nor the empty write may add a byte: the expected output is `text`
      // alone.
      console.clearScreen();
      console.notice("only for a terminal");
      console.write("");
    }
    // Only after the console is gone, since it writes to this descriptor; a pipe's reader meets
    // the end once the last writing end is closed.
    consoleEnd.reset();
    // The write left the file's shared offset at its end. On a pipe the seek fails and changes
    // nothing.
    lseek(testEnd.get(), 0, SEEK_SET);
    EXPECT_EQ(readToEnd(testEnd.get()), text);
  }
}

TEST(PosixConsoleInput, PipeOrFileStreamsEveryByteThenEndsForGood) {
  const std::string input = "12 34\n" + allByteValues() + "no line end";
  for (const Channel& channel : CHANNELS) {
    SCOPED_TRACE(channel.name);
    auto [testEnd, consoleEnd] = channel.open();
    // All 273 bytes fit into a pipe's buffer, so this returns although nothing reads yet.
    writeAll(testEnd.get(), input);
    testEnd.reset();
    lseek(consoleEnd.get(), 0, SEEK_SET);
    PosixConsole console(consoleEnd.get(), STDOUT_FILENO);
    std::string read;
    for (int b = console.readByte(); b != Console::END_OF_INPUT; b = console.readByte()) {
      // Byte 0xFF must arrive as 255; passed on as a signed char it would be -1.
      ASSERT_GE(b, 0);
      ASSERT_LE(b, 255);
      read += static_cast<char>(b);
    }
    EXPECT_EQ(read, input);
    // Asked twice more, because the end has to stay the end and not start another wait.
    EXPECT_EQ(console.readByte(), Console::END_OF_INPUT);
    EXPECT_EQ(console.readByte(), Console::END_OF_INPUT);
  }
}

// The second field of statm is the resident set in pages: with pages of 4096 bytes, 250 pages give
// 250 * 4 = 1000 KiB.
long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(PosixConsoleInput, OneHugeLineIsReadInBoundedMemory) {
  constexpr std::size_t CHUNK = 64 * 1024;
  constexpr std::size_t CHUNKS = 1024;  // 64 MiB without a line end
  Pipe p = makePipe();
  // The pipe holds far less than 64 MiB, so the writing needs its own thread. The thread owns the
  // writing end, which closes when it finishes; an end kept open here would leave the last read
  // waiting.
  std::thread writer([fd = std::move(p.write)] {
    const std::string chunk(CHUNK, '7');
    for (std::size_t i = 0; i < CHUNKS; ++i) writeAll(fd.get(), chunk);
  });
  PosixConsole console(p.read.get(), STDOUT_FILENO);
  const long before = residentKiB();
  std::size_t sevens = 0;
  while (console.readByte() == '7') ++sevens;
  const long growth = residentKiB() - before;
  // Joined only after the reading: before it, the writer would be stuck on a full pipe and the
  // join would never return.
  writer.join();
  EXPECT_EQ(sevens, CHUNK * CHUNKS);
  EXPECT_EQ(console.readByte(), Console::END_OF_INPUT);
  // The limit is 16 MiB, a quarter of the input, so a console that stored the line would exceed it
  // while ordinary allocations do not.
  EXPECT_LT(growth, 16 * 1024) << "KiB held while reading";
}

TEST(PosixConsoleSignals, DispositionsAreGivenBackAndAnIgnoredInterruptStaysIgnored) {
  for (const auto initial : {SIG_DFL, SIG_IGN}) {
    struct sigaction set {};
    set.sa_handler = initial;
    sigemptyset(&set.sa_mask);
    struct sigaction savedInterrupt {};
    struct sigaction savedPipe {};
    sigaction(SIGINT, &set, &savedInterrupt);
    sigaction(SIGPIPE, &set, &savedPipe);
    struct sigaction during {};
    struct sigaction after {};
    {
      PosixConsole console(STDIN_FILENO, STDOUT_FILENO);
      sigaction(SIGINT, nullptr, &during);
      // Two truths are compared: starting from SIG_DFL the console must not leave the key ignored,
      // starting from SIG_IGN it must.
      EXPECT_EQ(during.sa_handler == SIG_IGN, initial == SIG_IGN);
      sigaction(SIGPIPE, nullptr, &during);
      EXPECT_EQ(during.sa_handler, SIG_IGN);
    }
    // One call does both jobs: it puts back what the test run had and reports in `after` what the
    // console left behind.
    sigaction(SIGINT, &savedInterrupt, &after);
    EXPECT_EQ(after.sa_handler, initial);
    sigaction(SIGPIPE, &savedPipe, &after);
    EXPECT_EQ(after.sa_handler, initial);
  }
}

// The interrupt as kill() or the tests send it: never echoed by a terminal.
TEST(PosixConsoleInterrupt, PendingKeyEndsTheNextReadOrWriteShowingCaretCOnce) {
  Pipe in = makePipe();
  Pipe out = makePipe();
  writeAll(in.write.get(), "12");
  {
    PosixConsole console(in.read.get(), out.write.get());
    console.write("before ");
    EXPECT_EQ(console.readByte(), '1');
    // raise returns only once the handler has run, so the key is surely pending at the next read.
    raise(SIGINT);
    // The next byte is already at hand; the key still comes first.
    EXPECT_THROW(console.readByte(), Interrupted);
    // The interrupt stays in force: later calls throw too, and add neither their text nor a second
    // "^C".
    EXPECT_THROW(console.write("never shown"), Interrupted);
    EXPECT_THROW(console.clearScreen(), Interrupted);
  }
  out.write.reset();
  EXPECT_EQ(readToEnd(out.read.get()), "before ^C\n");
}

TEST(PosixConsoleInterrupt, KeyEndsAWaitForInput) {
  Pipe in = makePipe();
  Pipe out = makePipe();
  {
    PosixConsole console(in.read.get(), out.write.get());
    const DelayedAction key(50ms, interruptThisThread());
    // Should the key not end the wait, a byte ends it and the test fails.
    const DelayedAction rescue(3s, [fd = in.write.get()] { writeAll(fd, "x"); });
    EXPECT_THROW(console.readByte(), Interrupted);
  }
  out.write.reset();
  EXPECT_EQ(readToEnd(out.read.get()), "^C\n");
}

TEST(PosixConsoleInterrupt, KeyEndsAWriteStuckOnAFullPipe) {
  Pipe out = makePipe();
  std::string shown;
  {
    PosixConsole console(STDIN_FILENO, out.write.get());
    const DelayedAction key(50ms, interruptThisThread());
    // Room for the "^C" once the key has been pressed.
    const DelayedAction reader(150ms, [&] { shown = readToEnd(out.read.get(), 20ms); });
    // Should the write go on regardless, it ends and the test fails.
    const DelayedAction rescue(3s, [&] { readToEnd(out.read.get(), 1s); });
    // 1 MiB is more than a pipe holds by default, so the write stalls with nobody reading. The key
    // comes at 50 ms, and only at 150 ms does the reader make room.
    EXPECT_THROW(console.write(std::string(1 << 20, 'x')), Interrupted);
  }
  out.write.reset();
  shown += readToEnd(out.read.get());
  // Guards the subtraction below, which would wrap around for fewer than three bytes.
  ASSERT_GE(shown.size(), 3U);
  EXPECT_LT(shown.size(), 1U << 20);
  // Where the write was cut depends on the pipe, so the expected text is built from the length:
  // 65539 bytes shown would mean 65536 times 'x', then "^C\n".
  EXPECT_EQ(shown, std::string(shown.size() - 3, 'x') + "^C\n");
}

// The console gets the slave; the test types into the master and reads there what is shown.
// Closing the master hangs the slave up.
struct PseudoTerminal {
  PseudoTerminal() {
    int m = -1;
    int s = -1;
    if (openpty(&m, &s, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    master.reset(m);
    slave.reset(s);
  }
  Fd master;
  Fd slave;
};

// An output that fails, and the error number it fails with.
struct BrokenOutput {
  const char* name;
  int error;
  const char* reason;
  std::function<Fd()> open;
};

TEST(PosixConsoleOutput, FailingOutputIsAFatalStopThatNamesTheOutputAndItsReason) {
  // As in a shell; an inherited SIG_IGN would hide a console that leaves
  // SIGPIPE alone.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  struct sigaction saved {};
  sigaction(SIGPIPE, &fallback, &saved);
  // For the pipe and the terminal, the other end closes with the temporary as the lambda returns,
  // so the descriptor handed out is already broken.
  const BrokenOutput outputs[] = {
      {"pipe without a reader", EPIPE, "Broken pipe", [] { return std::move(makePipe().write); }},
      {"terminal gone", EIO, "Input/output error", [] { return std::move(PseudoTerminal().slave); }},
      {"not open for writing", EBADF, "Bad file descriptor",
       [] { return Fd(open("/dev/null", O_RDONLY | O_CLOEXEC)); }},
  };
  for (const BrokenOutput& output : outputs) {
    SCOPED_TRACE(output.name);
    const Fd broken = output.open();
    {
      PosixConsole console(STDIN_FILENO, broken.get());
      try {
        console.write("x");
        // Reached only when nothing was thrown; without it a console that swallowed the error
        // would pass.
        ADD_FAILURE() << "the write succeeded";
      } catch (const FatalStop& stop) {
        EXPECT_EQ(stop.code, output.error);
        EXPECT_EQ(stop.reason, std::string("standard output: ") + output.reason);
      }
    }
  }
  sigaction(SIGPIPE, &saved, nullptr);
}

TEST(PosixConsoleTerminal, ShowsUtf8UnderUtf8CAndUnknownLocalesAndClearsTheScreen) {
  // Set because a terminal without a type, or a dumb one, would not be sent the clearing sequence.
  const ScopedEnv type("TERM", "xterm");
  const std::string expected = "Введите количество микросхем : " + std::string(CLEAR_AND_HOME) + "report saved";
  for (const char* name : {"C.UTF-8", "C", "POSIX", "xx_XX.KOI8-R"}) {
    SCOPED_TRACE(name);
    const ScopedEnv locale("LC_ALL", name);
    PseudoTerminal terminal;
    PosixConsole console(terminal.slave.get(), terminal.slave.get());
    console.write(PROMPT);
    console.clearScreen();
    console.notice("report saved");
    // The notice is written last, so once it has arrived everything before it has too.
    EXPECT_EQ(readUntil(terminal.master.get(), "report saved"), expected);
  }
}

TEST(PosixConsoleTerminal, CtrlDEndsTheInputOnlyOnAnEmptyLine) {
  // The terminal's own lines: an editor would take the key from the start.
  const ScopedEnv type("TERM", "dumb");
  PseudoTerminal terminal;
  PosixConsole console(terminal.slave.get(), terminal.slave.get());
  const DelayedAction watchdog(3s, interruptThisThread());
  // In the middle of a line the key only hands over what was typed.
  writeAll(terminal.master.get(), "12\x04");
  EXPECT_EQ(console.readByte(), '1');
  EXPECT_EQ(console.readByte(), '2');
  writeAll(terminal.master.get(), "3\n\x04");
  EXPECT_EQ(console.readByte(), '3');
  EXPECT_EQ(console.readByte(), '\n');
  EXPECT_EQ(console.readByte(), Console::END_OF_INPUT);
  // For good: what is typed after it is never read.
  writeAll(terminal.master.get(), "7\n");
  EXPECT_EQ(console.readByte(), Console::END_OF_INPUT);
}

// The line editor changes the terminal's settings as it opens and around
// every line. Whether the driver showed the key as "^C" goes by the
// settings the key met, not by those the console finds when it next looks.
TEST(PosixConsoleTerminal, TheKeyIsShownOnceThoughTheSettingsChangeBeforeTheConsoleLooks) {
  const ScopedEnv type("TERM", "dumb");
  PseudoTerminal terminal;
  Pipe ready = makePipe();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A session of its own on the terminal, so that the key interrupts it.
    setsid();
    // Makes the slave the session's controlling terminal; otherwise the driver would have no
    // process group to send SIGINT to.
    ioctl(terminal.slave.get(), TIOCSCTTY, 0);
    termios settings{};
    tcgetattr(terminal.slave.get(), &settings);
    settings.c_lflag |= ECHO | ECHOCTL | ISIG;
    tcsetattr(terminal.slave.get(), TCSANOW, &settings);
    sigset_t interrupt{};
    sigset_t waiting{};
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    // Blocked before the parent can press the key, so an early interrupt stays pending until
    // sigsuspend and is not taken before it, which would leave sigsuspend waiting forever.
    sigprocmask(SIG_BLOCK, &interrupt, &waiting);
    sigdelset(&waiting, SIGINT);
    int code = 1;
    {
      PosixConsole console(terminal.slave.get(), terminal.slave.get());
      // Sent only now that the console has its handler in place; the parent waits for it before
      // pressing the key.
      writeAll(ready.write.get(), "r");
      sigsuspend(&waiting);  // returns once the key's interrupt is taken
      // The driver has already echoed "^C". Judging by these new settings, the console would think
      // it had not and show it again.
      settings.c_lflag &= ~tcflag_t{ECHOCTL};
      tcsetattr(terminal.slave.get(), TCSANOW, &settings);
      try {
        console.readByte();
      } catch (const Interrupted&) {
        code = 0;
      }
    }
    // Ends the forked copy at once, without running the exit handlers it inherited from the test
    // program.
    _exit(code);
  }
  // The parent drops its own copies so that the child holds the last ones: the master then reaches
  // its end, and a child that dies early ends the wait for "r".
  terminal.slave.reset();
  ready.write.reset();
  ASSERT_EQ(readUntil(ready.read.get(), "r"), "r");
  writeAll(terminal.master.get(), "\x03");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The "^C" is the driver's echo; the console adds only the line end, which the terminal turns
  // into "\r\n".
  EXPECT_EQ(readToEnd(terminal.master.get()), "^C\r\n");
}

TEST(PosixConsoleTerminal, HangupEndsTheInputForGood) {
  // The second case puts a Ctrl-D before the hangup: the first must not end the input, the second
  // must.
  for (const char* before : {"", "\x04"}) {
    SCOPED_TRACE(before[0] == '\0' ? "while waiting" : "after Ctrl-D");
    PseudoTerminal terminal;
    PosixConsole console(terminal.slave.get(), terminal.slave.get());
    const DelayedAction watchdog(3s, interruptThisThread());
    writeAll(terminal.master.get(), before);
    const DelayedAction hangUp(50ms, [&terminal] { terminal.master.reset(); });
    EXPECT_EQ(console.readByte(), Console::END_OF_INPUT);
    EXPECT_EQ(console.readByte(), Console::END_OF_INPUT);
  }
}

}  // namespace
}  // namespace chipplan
