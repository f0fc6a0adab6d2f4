#include "posix/console.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "job/fatal_stop.h"
#include "text/terminal_charset.h"

namespace chipplan {

namespace {

// How long an input wait hook may hold a wait before the input is checked
// again; SIGINT stays pending meanwhile, so it bounds the key's delay too.
constexpr int HOOK_SLICE_MS = 20;

volatile sig_atomic_t interruptPending = 0;
volatile sig_atomic_t interruptFromTerminalKey = 0;
// The console whose handler takes the key, and so shows it.
PosixConsole* keyOwner = nullptr;

// Only flags: the console acts on them at its next read or write.
void onInterrupt(int, siginfo_t* info, void*) {
  interruptFromTerminalKey = info->si_code == SI_KERNEL;
  interruptPending = 1;
}

// The character set of the locale that the environment names (LANG, LC_ALL,
// LC_CTYPE, LOCPATH). The process's own locale is put back at once, so
// number formatting and everything else keep the "C" conventions. A locale
// that cannot be loaded leaves a program in the C locale, and so it counts.
// Not newlocale: glibc's leaks its search path whenever LOCPATH is set.
TerminalCharset localeCharset() {
  const std::string previous = setlocale(LC_CTYPE, nullptr);
  const char* const name = setlocale(LC_CTYPE, "");
  const TerminalCharset charset =
      name == nullptr ? terminalCharsetFor("C", "") : terminalCharsetFor(name, nl_langinfo(CODESET));
  setlocale(LC_CTYPE, previous.c_str());
  return charset;
}

// The terminal driver then has already shown the key as "^C".
bool echoesControlKeys(int fd) {
  termios settings{};
  return tcgetattr(fd, &settings) == 0 && (settings.c_lflag & ECHO) != 0 && (settings.c_lflag & ECHOCTL) != 0;
}

bool terminalTypeClears() {
  const char* type = std::getenv("TERM");
  return type != nullptr && *type != '\0' && std::strcmp(type, "dumb") != 0;
}

// Regular files and character devices other than terminals never make a
// write wait; pipes, sockets and terminals may.
bool neverBlocks(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || S_ISCHR(status.st_mode));
}

// Best effort: the run is ending and nothing could report a failure. A
// second interrupt gives up on an output that no one reads any more.
void writeIgnoringFailure(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

PosixConsole::PosixConsole(int inputFd, int outputFd, int errorFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      errorFd_(errorFd),
      inputIsTerminal_(isatty(inputFd) == 1),
      outputIsTerminal_(isatty(outputFd) == 1),
      terminalClears_(outputIsTerminal_ && terminalTypeClears()),
      outputNeverBlocks_(neverBlocks(outputFd) && !outputIsTerminal_),
      outputCharset_(outputIsTerminal_ ? localeCharset() : TerminalCharset::CP866) {
  interruptPending = 0;
  sigaction(SIGINT, nullptr, &previousInterrupt_);
  // An interrupt ignored from the start (a background job) stays ignored.
  const bool ignored = (previousInterrupt_.sa_flags & SA_SIGINFO) == 0 && previousInterrupt_.sa_handler == SIG_IGN;
  if (!ignored) {
    struct sigaction action {};
    action.sa_sigaction = onInterrupt;
    // No SA_RESTART: a wait for input must end when the key is pressed.
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    keyOwner = this;
  }
  // A closed output is then a failed write with EPIPE, not a silent death.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousPipe_);
}

PosixConsole::~PosixConsole() {
  if (keyOwner == this) keyOwner = nullptr;
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGPIPE, &previousPipe_, nullptr);
}

void PosixConsole::write(std::string_view text) {
  if (outputCharset_ == TerminalCharset::CP866)
    writeBytes(text);
  else
    writeBytes(cp866ToTerminal(text, outputCharset_));
}

void PosixConsole::clearScreen() {
  throwIfInterrupted();
  if (terminalClears_) writeBytes(CLEAR_AND_HOME);
}

void PosixConsole::notice(std::string_view text) {
  throwIfInterrupted();
  if (outputIsTerminal_) write(text);
}

int PosixConsole::readByte() {
  throwIfInterrupted();
  if (position_ == filled_ && !fillBuffer()) return END_OF_INPUT;
  return buffer_[position_++];
}

void PosixConsole::stopIfInterruptKeyPressed() {
  if (keyOwner != nullptr) keyOwner->throwIfInterrupted();
}

void PosixConsole::throwIfInterrupted() {
  if (interruptPending == 0) return;
  if (!interruptShown_) {
    interruptShown_ = true;
    const bool echoed = outputIsTerminal_ && interruptFromTerminalKey != 0 && echoesControlKeys(outputFd_);
    writeIgnoringFailure(outputFd_, echoed ? "\n" : "^C\n");
  }
  throw Interrupted{};
}

void PosixConsole::writeBytes(std::string_view bytes) {
  throwIfInterrupted();
  while (!bytes.empty()) {
    // An output that is ready takes the bytes at once; only one that would
    // block needs the wait that the interrupt key can end.
    pollfd output{outputFd_, POLLOUT, 0};
    if (!outputNeverBlocks_ && poll(&output, 1, 0) <= 0) waitUntilReady(outputFd_, POLLOUT);
    const ssize_t n = ::write(outputFd_, bytes.data(), bytes.size());
    if (n >= 0)
      bytes.remove_prefix(static_cast<std::size_t>(n));
    else if (errno != EINTR && errno != EAGAIN)
      outputFailed(errno);
  }
}

// The stop line cannot show on a failed output, so the reason names it for
// the driver's line on standard error.
void PosixConsole::outputFailed(int error) {
  fatalStop(error, std::string("standard output: ") + std::strerror(error));
}

// Nothing is allocated: the line may tell that memory ran out.
void PosixConsole::writeDiagnostic(std::string_view line) {
  writeIgnoringFailure(errorFd_, line);
  writeIgnoringFailure(errorFd_, "\n");
}

bool PosixConsole::fillBuffer() {
  while (!inputEnded_) {
    // Input already waiting is read at once; only an idle input needs the
    // wait that the interrupt key and a window can end.
    pollfd input{inputFd_, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 && waitUntilReady(inputFd_, POLLIN)) {
      buffer_[0] = '\n';
      position_ = 0;
      filled_ = 1;
      return true;
    }
    const ssize_t n = ::read(inputFd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      position_ = 0;
      filled_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) {
      // On a terminal that is Ctrl-D, which ends nothing; a hangup does.
      inputEnded_ = !inputIsTerminal_ || inputHungUp();
    } else if (errno == EIO && inputIsTerminal_) {
      inputEnded_ = true;
    } else if (errno != EINTR && errno != EAGAIN) {
      fatalStop(errno, std::string("standard input: ") + std::strerror(errno));
    }
  }
  return false;
}

// SIGINT stays blocked from the flag check until ppoll waits, so a key
// pressed in between still ends the wait instead of being missed; a write
// to a full pipe or a read of an idle terminal never waits past the key.
// An input wait hook takes turns with a poll that does not wait.
bool PosixConsole::waitUntilReady(int fd, short events) {
  sigset_t interrupt;
  sigset_t previous;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
  sigset_t waiting = previous;
  sigdelset(&waiting, SIGINT);
  InputWaitHook* const hook = events == POLLIN ? inputWaitHook_ : nullptr;
  const timespec noWait{};
  pollfd ready{fd, events, 0};
  int failure = 0;
  bool lineEnd = false;
  while (interruptPending == 0) {
    if (hook != nullptr) {
      const InputWaitHook::Input input = hook->awaitInput(HOOK_SLICE_MS);
      if (input == InputWaitHook::Input::LINE_END) {
        lineEnd = true;
        break;
      }
      if (input == InputWaitHook::Input::INTERRUPT) {
        interruptFromTerminalKey = 0;
        interruptPending = 1;
        break;
      }
    }
    const int outcome = ppoll(&ready, 1, hook != nullptr ? &noWait : nullptr, &waiting);
    if (outcome > 0) break;
    if (outcome < 0 && errno != EINTR) {
      failure = errno;
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (failure != 0)
    fatalStop(failure,
              std::string(events == POLLIN ? "standard input: " : "standard output: ") + std::strerror(failure));
  throwIfInterrupted();
  return lineEnd;
}

bool PosixConsole::inputHungUp() const {
  pollfd input{inputFd_, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & POLLHUP) != 0;
}

}  // namespace chipplan
