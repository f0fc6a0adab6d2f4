/*
 * Runs the program on a new pseudo-terminal whose master side the test keeps. The constructor
 * prepares the terminal, environment and arguments before it forks, so the child only has to
 * arrange its own process and call execve. From then on the session reads and types through the
 * master, and the end of the child is collected once and remembered. The free functions wait for a
 * change of terminal mode, build a locale with localedef and tidy captured output.
 */
#include "support/terminal_session.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace chipplan::support {

using namespace std::chrono_literals;

namespace {

bool startsWith(const char* entry, std::string_view prefix) { return std::string_view(entry).starts_with(prefix); }

// Must follow login_tty, which puts the terminal on standard input; dup2 then replaces that
// descriptor alone.
bool readsFile(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY);
  return fd >= 0 && dup2(fd, STDIN_FILENO) == STDIN_FILENO && close(fd) == 0;
}

}  // namespace

TerminalSession::TerminalSession(const std::filesystem::path& directory, const TerminalOptions& options) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  // Owned from here on, so the throw after a failed fork still closes it.
  master_.reset(master);
  termios settings{};
  tcgetattr(slave, &settings);
  settings.c_lflag &= ~options.lflagCleared;
  tcsetattr(slave, TCSANOW, &settings);
  tcgetattr(slave, &settingsAtStart_);

  // The compared prefix includes the equals sign: "TERM=xterm" gives "TERM=", which leaves a
  // variable such as TERMINFO inherited.
  const auto setHere = [&](const char* entry) {
    for (const std::string& own : options.environment)
      if (startsWith(entry, own.substr(0, own.find('=') + 1))) return true;
    return false;
  };
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (!startsWith(*e, "LC_") && !startsWith(*e, "LANG=") && !startsWith(*e, "LOCPATH=") && !startsWith(*e, "TERM=") &&
        !startsWith(*e, "DISPLAY=") && !startsWith(*e, "WAYLAND_DISPLAY=") && !setHere(*e))
      environment.emplace_back(*e);
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  // These pointers lead into the strings of `environment`, which must not change again before
  // execve.
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = {CHIPPLAN_BINARY};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ == 0) {
    // Signals as a shell leaves them, whatever this test process inherited.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGPIPE, &fallback, nullptr);
    // An ignored signal stays ignored across execve, so this choice reaches the program.
    struct sigaction hangup {};
    hangup.sa_handler = options.ignoreHangup ? SIG_IGN : SIG_DFL;
    sigaction(SIGHUP, &hangup, nullptr);
    // Otherwise the program would itself hold the master open, and hangUp() would not hang up the
    // terminal.
    close(master);
    const auto becomeAccount = [&] {
      // Groups go first, because after setuid the right to change them is gone.
      return !options.account ||
             (setgroups(0, nullptr) == 0 && setgid(options.account->gid) == 0 && setuid(options.account->uid) == 0);
    };
    // The account changes last, so the directory and input file are still opened with the test's
    // own rights.
    if (chdir(directory.c_str()) == 0 && login_tty(slave) == 0 && (options.input.empty() || readsFile(options.input)) &&
        becomeAccount())
      execve(CHIPPLAN_BINARY, argv.data(), envp.data());
    _exit(127);
  }
  // With this copy open, the master would not report the end when the program exits.
  close(slave);
  if (pid_ < 0) throw std::runtime_error("fork failed");
}

TerminalSession::~TerminalSession() {
  if (ended_) return;
  kill(pid_, SIGKILL);
  exitCode();
}

std::string TerminalSession::awaitEditor(std::string_view prompt) const {
  std::string shown = readUntil(master(), prompt);
  awaitNonCanonical(master());
  return shown;
}

void awaitNonCanonical(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  termios settings{};
  while (tcgetattr(fd, &settings) == 0 && (settings.c_lflag & ICANON) != 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
}

int TerminalSession::exitCode() {
  // A child can be waited for only once, so later calls return the stored code.
  if (!ended_) exitCode_ = exitCodeOf(pid_);
  ended_ = true;
  return exitCode_;
}

bool buildLocale(const std::filesystem::path& directory, const std::string& name, const std::string& source,
                 const std::string& charset) {
  const std::string output = (directory / name).string();
  const char* argv[] = {"localedef", "-i", source.c_str(), "-f", charset.c_str(), output.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failure = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) return false;
  // 1 is warnings only, with the locale written.
  const int code = exitCodeOf(pid, 60s);
  return (code == 0 || code == 1) && std::filesystem::exists(directory / name / "LC_CTYPE");
}

std::string withPlainLineEnds(std::string screen) {
  // Erasing the "\r" leaves `at` on the "\n", so "\r\r\n" loses one "\r" and keeps the other.
  for (auto at = screen.find("\r\n"); at != std::string::npos; at = screen.find("\r\n", at)) screen.erase(at, 1);
  return screen;
}

}  // namespace chipplan::support
