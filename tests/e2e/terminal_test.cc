// The real program on a terminal of its own: a pseudo-terminal read byte
// by byte, and a tmux pane for what an operator actually sees.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "posix/console.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/posix_test_io.h"
#include "support/preload.h"
#include "support/run_program.h"
#include "support/terminal_session.h"
#include "support/tmux_server.h"

namespace chipplan {
namespace {

using namespace support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct TerminalRun {
  std::string screen;  // every byte the terminal was sent
  int exitCode = -1;
  bool settingsKept = false;
};

// Runs the program on a terminal of its own, with a UTF-8 locale and the
// terminal type (none when null), and interrupts it once the first prompt is
// shown: with the Ctrl-C key, or with kill(), which no terminal echoes.
TerminalRun interruptAtFirstPrompt(const fs::path& directory, tcflag_t lflagCleared, bool byKey,
                                   const char* type = "xterm") {
  std::vector<std::string> environment{"LC_ALL=C.UTF-8"};
  if (type != nullptr) environment.emplace_back(std::string("TERM=") + type);
  TerminalSession session(directory, {.lflagCleared = lflagCleared, .environment = environment});

  TerminalRun run;
  run.screen = readUntil(session.master(), COUNT_PROMPT);
  if (byKey)
    session.type("\x03");
  else
    kill(session.pid(), SIGINT);
  run.screen += readToEnd(session.master());
  run.exitCode = session.exitCode();
  termios after{};
  tcgetattr(session.master(), &after);
  run.settingsKept = sameSettings(session.settingsAtStart(), after);
  return run;
}

struct EchoCase {
  const char* name;
  tcflag_t lflagCleared;
  bool byKey;
};

TEST(TerminalRun, ClearsShowsUtf8AndShowsCtrlCOnceWhateverTheEcho) {
  const EchoCase cases[] = {
      {"terminal echoes ^C", 0, true},
      {"terminal echoes the raw key", ECHOCTL, true},
      {"terminal echoes nothing", ECHO, true},
      {"kill() on a terminal that would echo the key", 0, false},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDirectory directory;
    const TerminalRun run = interruptAtFirstPrompt(directory.path(), c.lflagCleared, c.byKey);
    const auto clear = run.screen.find(CLEAR_AND_HOME);
    const auto prompt = run.screen.find(COUNT_PROMPT);
    ASSERT_NE(clear, std::string::npos) << run.screen;
    ASSERT_NE(prompt, std::string::npos) << run.screen;
    EXPECT_LT(clear, prompt);
    // The echo of the driver and the program's own line end may arrive in
    // either order; together they are one "^C" and one line end.
    std::string tail = run.screen.substr(prompt + COUNT_PROMPT.size());
    // A line editor that has taken the terminal draws the prompt again.
    if (const auto redrawn = tail.find("\r" + COUNT_PROMPT); redrawn != std::string::npos)
      tail.erase(redrawn, COUNT_PROMPT.size() + 1);
    EXPECT_EQ(countOf(tail, "^C"), 1) << tail;
    std::erase(tail, '\x03');
    tail.erase(tail.find("^C"), 2);
    EXPECT_EQ(tail, "\r\n");
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_TRUE(run.settingsKept);
  }
}

TEST(TerminalRun, ATerminalTypeThatCannotClearGetsNoClearSequence) {
  for (const char* type : {"dumb", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(type ? type : "no TERM");
    const ScratchDirectory directory;
    const TerminalRun run = interruptAtFirstPrompt(directory.path(), 0, true, type);
    EXPECT_TRUE(run.screen.starts_with(COUNT_PROMPT)) << run.screen;
    EXPECT_EQ(run.screen.find(CLEAR_AND_HOME), std::string::npos);
    EXPECT_EQ(run.exitCode, 255);
  }
}

#ifndef CHIPPLAN_ADDRESS_SANITIZER
// The interrupt key pressed just as the program goes to read the keys it saw
// waiting: the terminal drops them, and the run ends at once with "^C"
// instead of waiting for a key that may never come.
TEST(TerminalRun, CtrlCBetweenTheLookAtTheKeysAndTheirReadEndsTheRun) {
  const ScratchDirectory directory;
  TerminalSession session(directory.path(),
                          {.environment = {"LC_ALL=C.UTF-8", "TERM=xterm", "LD_PRELOAD=" CHIPPLAN_INTERRUPT_TRAP}});
  session.awaitEditor(COUNT_PROMPT);
  session.type("1\r");
  const std::string tail = readToEnd(session.master());
  EXPECT_EQ(session.exitCode(), 255) << tail;
  EXPECT_TRUE(tail.ends_with("^C\r\n")) << tail;
  EXPECT_EQ(countOf(tail, "^C"), 1) << tail;
  termios after{};
  tcgetattr(session.master(), &after);
  EXPECT_TRUE(sameSettings(session.settingsAtStart(), after));
}
#endif

TEST(TerminalRun, ExternalProgramThatLeavesTheTerminalRawChangesNothing) {
  const ScratchDirectory directory;
  const fs::path script = directory.path() / "rk.com";
  // On its stdin, which stays the terminal.
  std::ofstream(script) << "#!/bin/sh\ntty > stdin.log\nstty raw -echo\n";
  fs::permissions(script, fs::perms::owner_all);
  // Raw, the key would be typed input and the run would go on waiting.
  const TerminalRun run = interruptAtFirstPrompt(directory.path(), 0, true);
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(countOf(run.screen, "^C"), 1) << run.screen;
  EXPECT_TRUE(run.settingsKept);
  EXPECT_TRUE(readFile(directory.path() / "stdin.log").starts_with("/dev/pts/"));
}

// `chipplan < job.txt` from an interactive shell: rk.com reaches the
// terminal through /dev/tty all the same, and the shell must get it back as
// it was.
TEST(TerminalRun, ExternalProgramThatLeavesTheControllingTerminalRawWhileStdinIsAFileChangesNothing) {
  const ScratchDirectory directory;
  const fs::path script = directory.path() / "rk.com";
  std::ofstream(script) << "#!/bin/sh\nstty raw -echo < /dev/tty\n";
  fs::permissions(script, fs::perms::owner_all);
  std::ofstream(directory.path() / "job.txt") << std::string(AnswerScript(0, "0 0").noError().enter(2));
  TerminalSession session(directory.path(), {.input = directory.path() / "job.txt"});
  const std::string screen = readToEnd(session.master());
  EXPECT_EQ(session.exitCode(), 0) << screen;
  termios after{};
  tcgetattr(session.master(), &after);
  EXPECT_TRUE(sameSettings(session.settingsAtStart(), after));
}

// The interrupt key ends a job file's reading wherever it waits or reads: a
// FIFO that no one writes, one that never ends, and a device that never
// ends a line, which stops at the line's limit without the key.
TEST(TerminalRun, CtrlCEndsTheReadingOfAJobFileAndADeviceEndsAtTheLineLimit) {
  const ScratchDirectory directory;
  const fs::path fifo = directory.path() / "board.pos";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* writer;  // a shell command that writes the FIFO meanwhile, or nullptr
  } cases[] = {
      {"a FIFO without a writer", {"--job=board.pos"}, nullptr},
      {"a FIFO without a writer, as the types",
       {"--job=" + std::string(CHIPPLAN_SOURCE_DIR) + "/src/jobfile/testdata/kicad-pos.csv", "--types=board.pos",
        "--scale=1"},
       nullptr},
      {"a FIFO that never ends",
       {"--job=board.pos"},
       "{ echo Ref,Val,Package,PosX,PosY,Rot,Side; yes U1,10k,R0603,1,1,0,top; } > board.pos 2>/dev/null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t writer = -1;
    if (c.writer) {
      writer = fork();
      if (writer == 0) {
        signal(SIGPIPE, SIG_DFL);
        if (chdir(directory.path().c_str()) == 0) execl("/bin/sh", "sh", "-c", c.writer, nullptr);
        _exit(127);
      }
    }
    TerminalSession session(directory.path(), {.arguments = c.arguments});
    // Long enough for the run to reach its read, which shows nothing; a key
    // before that ends the run as well.
    std::this_thread::sleep_for(200ms);
    session.type("\x03");
    const std::string screen = readToEnd(session.master());
    EXPECT_EQ(session.exitCode(), 255) << screen;
    EXPECT_EQ(countOf(screen, "^C"), 1) << screen;
    if (writer > 0) {
      kill(writer, SIGKILL);
      waitpid(writer, nullptr, 0);
    }
  }

  TerminalSession zero(directory.path(), {.arguments = {"--job=/dev/zero"}});
  const std::string screen = readToEnd(zero.master());
  EXPECT_EQ(zero.exitCode(), 65);
  EXPECT_NE(screen.find("chipplan: /dev/zero:1: line longer than 4096 bytes"), std::string::npos) << screen;
}

// A job file's text on standard error reaches the terminal as text: a
// designator that would clear the screen or set the window title is
// written \xHH, while the program's own ° and a value's Ω pass.
TEST(TerminalRun, ControlBytesOfAJobFileReachTheTerminalAsText) {
  const ScratchDirectory directory;
  std::ofstream(directory.path() / "board.csv") << "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                                                << "U\x1b[2J\x1b]0;title\x07,10k\xce\xa9,DIP,1,1,90,top\n";
  TerminalSession session(directory.path(), {.arguments = {"--job=board.csv", "--scale=1", "--chips=U*"}});
  const std::string screen = readToEnd(session.master());
  EXPECT_EQ(session.exitCode(), 65) << screen;
  EXPECT_EQ(screen.find("\x1b[2J"), std::string::npos) << screen;
  EXPECT_EQ(screen.find('\x07'), std::string::npos) << screen;
  EXPECT_NE(screen.find("chipplan: board.csv:2: U\\x1b[2J\\x1b]0;title\\x07 at 90° cannot be placed"),
            std::string::npos)
      << screen;
}

TEST(TerminalRun, TmuxPaneShowsThePromptOnAClearedScreenAndCtrlCOnce) {
  const ScratchDirectory directory;
  const fs::path script = directory.path() / "rk.com";
  std::ofstream(script) << "#!/bin/sh\necho 'text rk.com left on the screen'\n";
  fs::permissions(script, fs::perms::owner_all);
  const TmuxServer tmux(directory.path());
  if (!tmux.run({"-V"})) GTEST_SKIP() << "tmux is not available";
  // More than one word: tmux runs it without a shell in between.
  ASSERT_TRUE(tmux.run({"new-session", "-d", "-s", "run", "-x", "100", "-y", "10", "-c", directory.path().string(),
                        "env", "LC_ALL=C.UTF-8", CHIPPLAN_BINARY}));

  const std::vector<std::string> capture = {"capture-pane", "-p", "-t", "run"};
  const auto showsPrompt = [](const std::string& screen) { return screen.find("микросхем :") != std::string::npos; };
  const std::string prompted = tmux.waitFor(capture, showsPrompt);
  EXPECT_TRUE(prompted.starts_with("Введите количество микросхем :\n")) << prompted;
  EXPECT_EQ(prompted.find("rk.com left"), std::string::npos);

  tmux.run({"send-keys", "-t", "run", "C-c"});
  // Only the pane's end: its exit code is the pseudo-terminal test's, as
  // tmux 3.3 may leave a pane that ends this fast unreaped under load.
  const std::string dead = tmux.waitFor({"display-message", "-p", "-t", "run", "#{pane_dead}"},
                                        [](const std::string& s) { return s == "1\n"; });
  ASSERT_EQ(dead, "1\n");
  // tmux's own notice of the ended pane may scroll the prompt into history.
  const std::string ended = tmux.run({"capture-pane", "-p", "-S", "-", "-t", "run"}).value_or("");
  EXPECT_NE(("\n" + ended).find("\n" + COUNT_PROMPT + "^C\n"), std::string::npos) << ended;
  EXPECT_EQ(countOf(ended, "^C"), 1);
}

}  // namespace
}  // namespace chipplan
