#include "posix/console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "job/fatal_stop.h"
#include "posix/control_keys.h"
#include "text/terminal_charset.h"

namespace chipplan {

namespace {

// How long an input wait hook may hold a wait before the input is checked
// again; SIGINT stays pending meanwhile, so it bounds the key's delay too.
constexpr int HOOK_SLICE_MS = 20;

volatile sig_atomic_t interruptPending = 0;
volatile sig_atomic_t resizePending = 0;
volatile sig_atomic_t continuedPending = 0;
// The terminal the console shows the key on, or -1.
volatile sig_atomic_t keyTerminal = -1;
// Whether the terminal driver has shown the key as "^C" itself. Judged as
// the key comes: the line editor changes the terminal's settings as it
// opens and around every line (it echoes nothing while it reads one), so a
// look at them later may find other settings than the key met.
volatile sig_atomic_t interruptEchoed = 0;
// The console whose handler takes the key, and so shows it.
PosixConsole* keyOwner = nullptr;

// The terminal driver then shows the key as "^C". Safe in a signal handler.
bool echoesControlKeys(int fd) {
  termios settings{};
  return tcgetattr(fd, &settings) == 0 && (settings.c_lflag & ECHO) != 0 && (settings.c_lflag & ECHOCTL) != 0;
}

// Only flags: the console acts on them at its next read or write.
void onInterrupt(int, siginfo_t* info, void*) {
  const int savedErrno = errno;
  interruptEchoed = info->si_code == SI_KERNEL && keyTerminal >= 0 && echoesControlKeys(keyTerminal);
  errno = savedErrno;
  interruptPending = 1;
}

void onResize(int) { resizePending = 1; }

void onContinue(int) { continuedPending = 1; }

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

bool echoes(int fd) {
  termios settings{};
  return tcgetattr(fd, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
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

bool isPipe(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}

// A pipe's reader such as tee may show what the console wrote on the very
// terminal the editor draws on. The editor's prompt goes over that copy, so
// it waits until the reader has taken the bytes and a moment more for it to
// write them out, a fifth of a second at most.
void awaitPipeReader(int fd) {
  if (!isPipe(fd)) return;
  constexpr timespec STEP{0, 2'000'000};
  int unread = 0;
  for (int step = 0; step < 100 && ioctl(fd, FIONREAD, &unread) == 0 && unread > 0; ++step) nanosleep(&STEP, nullptr);
  constexpr timespec WRITING{0, 20'000'000};
  nanosleep(&WRITING, nullptr);
}

// Another descriptor of the terminal on `fd`, whose reads never wait, or -1.
int openReader(int fd) {
  const char* device = isatty(fd) == 1 ? ttyname(fd) : nullptr;
  return device != nullptr ? ::open(device, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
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

PosixConsole::PosixConsole(int inputFd, int outputFd, std::optional<TerminalCharset> charset)
    : inputFd_(inputFd),
      inputReader_(openReader(inputFd)),
      outputFd_(outputFd),
      inputIsTerminal_(isatty(inputFd) == 1),
      outputIsTerminal_(isatty(outputFd) == 1),
      terminalClears_(outputIsTerminal_ && terminalTypeClears()),
      outputNeverBlocks_(neverBlocks(outputFd) && !outputIsTerminal_),
      outputCharset_(charset             ? *charset
                     : outputIsTerminal_ ? localeCharset()
                                         : TerminalCharset::CP866),
      editorWanted_(inputIsTerminal_ && terminalTypeClears() && echoes(inputFd)) {
  // A log through tee, read at the same terminal, would show the table's
  // bytes as garbage; the bytes stay, a table or a script may read them.
  if (!charset && inputIsTerminal_ && isPipe(outputFd_))
    writeIgnoringFailure(STDERR_FILENO,
                         "chipplan: stdout is a pipe: code page 866; --charset=utf-8 for a readable log\n");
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
    keyTerminal = outputIsTerminal_ ? outputFd_ : -1;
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
  if (keyOwner == this) {
    keyOwner = nullptr;
    keyTerminal = -1;
  }
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGPIPE, &previousPipe_, nullptr);
  if (editor_) {
    sigaction(SIGWINCH, &previousResize_, nullptr);
    sigaction(SIGCONT, &previousContinue_, nullptr);
  }
}

void PosixConsole::write(std::string_view text) {
  if (inputIsTerminal_) {
    const std::size_t lineEnd = text.rfind('\n');
    if (lineEnd == std::string_view::npos)
      shownLine_ += text;
    else
      shownLine_.assign(text.substr(lineEnd + 1));
  }
  if (outputCharset_ == TerminalCharset::CP866)
    writeBytes(text);
  else
    writeBytes(cp866ToTerminal(text, outputCharset_));
}

void PosixConsole::writeUtf8(std::string_view text) { writeBytes(text); }

void PosixConsole::clearScreen() {
  throwIfInterrupted();
  shownLine_.clear();
  if (terminalClears_) writeBytes(CLEAR_AND_HOME);
}

void PosixConsole::notice(std::string_view text) {
  throwIfInterrupted();
  if (outputIsTerminal_) write(text);
}

int PosixConsole::readByte() {
  throwIfInterrupted();
  if (editing()) return readEditedByte();
  while (position_ == filled_)
    if (fillBuffer() == Fill::ENDED) return END_OF_INPUT;
  return buffer_[position_++];
}

void PosixConsole::stopIfInterruptKeyPressed() {
  if (keyOwner != nullptr) keyOwner->throwIfInterrupted();
}

void PosixConsole::throwIfInterrupted() {
  if (interruptPending == 0) return;
  if (!interruptShown_) {
    interruptShown_ = true;
    writeIgnoringFailure(outputFd_, interruptEchoed != 0 ? "\n" : "^C\n");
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
  systemStop(error, std::string("standard output: ") + std::strerror(error));
}

PosixConsole::Fill PosixConsole::fillBuffer() {
  while (!inputEnded_) {
    // Input already waiting is read at once; only an idle input needs the
    // wait that the interrupt key and a window can end.
    pollfd input{inputFd_, POLLIN, 0};
    const Wait wait = poll(&input, 1, 0) > 0 ? Wait::READY : waitUntilReady(inputFd_, POLLIN);
    if (wait == Wait::RESIZED) return Fill::RESIZED;
    if (wait == Wait::CONTINUED) return Fill::CONTINUED;
    if (wait == Wait::LINE_END) {
      buffer_[0] = '\n';
      position_ = 0;
      filled_ = 1;
      return Fill::BYTES;
    }
    const ssize_t n = ::read(inputReader_.holds() ? inputReader_.get() : inputFd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      position_ = 0;
      filled_ = static_cast<std::size_t>(n);
      if (inputIsTerminal_ && !editor_) dropControlKeyLines();
      if (filled_ > 0) return Fill::BYTES;
      continue;
    }
    // On a terminal: Ctrl-D on an empty line (no bytes), or a hangup (EIO).
    if (n == 0 || (errno == EIO && inputIsTerminal_)) {
      inputEnded_ = true;
    } else if (errno != EINTR && errno != EAGAIN) {
      systemStop(errno, std::string("standard input: ") + std::strerror(errno));
    }
  }
  return Fill::ENDED;
}

// SIGINT stays blocked from the flag check until ppoll waits, so a key
// pressed in between still ends the wait instead of being missed; a write
// to a full pipe or a read of an idle terminal never waits past the key.
// An input wait hook takes turns with a poll that does not wait.
PosixConsole::Wait PosixConsole::waitUntilReady(int fd, short events) {
  sigset_t interrupt;
  sigset_t previous;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigaddset(&interrupt, SIGWINCH);
  sigaddset(&interrupt, SIGCONT);
  pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
  sigset_t waiting = previous;
  sigdelset(&waiting, SIGINT);
  sigdelset(&waiting, SIGWINCH);
  sigdelset(&waiting, SIGCONT);
  InputWaitHook* const hook = events == POLLIN ? inputWaitHook_ : nullptr;
  // Only the editor redraws; a write waits on through a resize, or through
  // a stop and `fg`.
  const bool redrawEnds = events == POLLIN && editor_;
  const auto redrawPending = [] { return resizePending != 0 || continuedPending != 0; };
  const timespec noWait{};
  pollfd ready{fd, events, 0};
  int failure = 0;
  bool lineEnd = false;
  while (interruptPending == 0 && !(redrawEnds && redrawPending())) {
    if (hook != nullptr) {
      const InputWaitHook::Input input = hook->awaitInput(HOOK_SLICE_MS);
      if (input == InputWaitHook::Input::LINE_END) {
        lineEnd = true;
        break;
      }
      if (input == InputWaitHook::Input::INTERRUPT) {
        interruptEchoed = 0;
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
    systemStop(failure,
               std::string(events == POLLIN ? "standard input: " : "standard output: ") + std::strerror(failure));
  throwIfInterrupted();
  if (redrawEnds && continuedPending != 0) {
    // The size may have changed while the program was stopped.
    continuedPending = 0;
    resizePending = 0;
    return Wait::CONTINUED;
  }
  if (redrawEnds && resizePending != 0) {
    resizePending = 0;
    return Wait::RESIZED;
  }
  return lineEnd ? Wait::LINE_END : Wait::READY;
}

Console::WindowSize PosixConsole::windowSize() const {
  winsize size{};
  if (!outputIsTerminal_ || ioctl(outputFd_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

void PosixConsole::startNextLineWith(std::string_view text) {
  if (editor_) nextLineStart_.assign(text);
}

bool PosixConsole::editing() {
  if (editorWanted_) {
    editorWanted_ = false;
    // The terminal shows what the console writes there, else its locale's set.
    std::string whyNot;
    editor_ = LineEditor::open(
        inputFd_, outputIsTerminal_ ? outputCharset_ : localeCharset(), [this] { return nextKey(); }, whyNot);
    if (!whyNot.empty()) sayWhyNotEditing(whyNot);
    if (editor_) {
      resizePending = 0;
      continuedPending = 0;
      struct sigaction action {};
      action.sa_handler = onResize;
      sigemptyset(&action.sa_mask);
      sigaction(SIGWINCH, &action, &previousResize_);
      action.sa_handler = onContinue;
      sigaction(SIGCONT, &action, &previousContinue_);
    }
  }
  return editor_ != nullptr;
}

// Said once, on standard error. Where that is the terminal the prompt is
// on, the line goes below the prompt and the prompt is written again.
void PosixConsole::sayWhyNotEditing(const std::string& why) {
  const bool belowPrompt = outputIsTerminal_ && isatty(STDERR_FILENO) == 1 && !shownLine_.empty();
  writeIgnoringFailure(STDERR_FILENO, (belowPrompt ? "\nchipplan: " : "chipplan: ") + why + "\n");
  if (!belowPrompt) return;
  const std::string prompt = std::move(shownLine_);
  shownLine_.clear();
  write(prompt);
}

int PosixConsole::readEditedByte() {
  if (editedPosition_ == editedLine_.size()) {
    if (inputEnded_) return END_OF_INPUT;
    if (!outputIsTerminal_) awaitPipeReader(outputFd_);
    // A key pressed before the editor takes the terminal was the terminal's.
    throwIfInterrupted();
    std::optional<std::string> line = editor_->readLine(shownLine_, nextLineStart_);
    nextLineStart_.clear();
    if (!line) {
      inputEnded_ = true;
      return END_OF_INPUT;
    }
    // Enter has ended the row the prompt was on.
    shownLine_.clear();
    editedLine_ = std::move(*line);
    editedLine_ += '\n';
    editedPosition_ = 0;
  }
  return static_cast<unsigned char>(editedLine_[editedPosition_++]);
}

int PosixConsole::nextKey() {
  throwIfInterrupted();
  while (position_ == filled_) {
    const Fill fill = fillBuffer();
    if (fill == Fill::ENDED) return LineEditor::INPUT_ENDED;
    if (fill == Fill::RESIZED) return LineEditor::RESIZED;
    if (fill == Fill::CONTINUED) return LineEditor::CONTINUED;
  }
  return buffer_[position_++];
}

// Each line that holds a control key goes whole, with the line that says
// why and the prompt again; the lines around it stay.
void PosixConsole::dropControlKeyLines() {
  const auto* const bytes = reinterpret_cast<const char*>(buffer_.data());
  std::size_t kept = 0;
  for (std::size_t start = 0; start < filled_;) {
    const auto lineEnd = std::find(bytes + start, bytes + filled_, '\n');
    const std::size_t end = std::min(filled_, static_cast<std::size_t>(lineEnd - bytes) + 1);
    if (holdsControlKeys({bytes + start, end - start})) {
      std::string again(CONTROL_KEYS_LINE);
      again += '\n';
      again += shownLine_;
      write(again);
    } else {
      std::memmove(buffer_.data() + kept, buffer_.data() + start, end - start);
      kept += end - start;
      if (bytes[end - 1] == '\n') shownLine_.clear();
    }
    start = end;
  }
  filled_ = kept;
}

}  // namespace chipplan
