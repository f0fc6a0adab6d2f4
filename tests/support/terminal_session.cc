#include "support/terminal_session.h"

#include <pty.h>
#include <signal.h>
#include <unistd.h>
#include <utmp.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace chipplan::support {

namespace {

bool startsWith(const char* entry, std::string_view prefix) { return std::string_view(entry).starts_with(prefix); }

}  // namespace

TerminalSession::TerminalSession(const std::filesystem::path& directory, const TerminalOptions& options) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  master_.reset(master);
  termios settings{};
  tcgetattr(slave, &settings);
  settings.c_lflag &= ~options.lflagCleared;
  tcsetattr(slave, TCSANOW, &settings);

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (!startsWith(*e, "LC_") && !startsWith(*e, "LANG=") && !startsWith(*e, "DISPLAY=") &&
        !startsWith(*e, "WAYLAND_DISPLAY="))
      environment.emplace_back(*e);
  environment.insert(environment.end(), options.locale.begin(), options.locale.end());
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(CHIPPLAN_BINARY), nullptr};

  pid_ = fork();
  if (pid_ == 0) {
    // Signals as a shell leaves them, whatever this test process inherited.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGPIPE, &fallback, nullptr);
    struct sigaction hangup {};
    hangup.sa_handler = options.ignoreHangup ? SIG_IGN : SIG_DFL;
    sigaction(SIGHUP, &hangup, nullptr);
    close(master);
    if (chdir(directory.c_str()) == 0 && login_tty(slave) == 0) execve(CHIPPLAN_BINARY, argv, envp.data());
    _exit(127);
  }
  close(slave);
  if (pid_ < 0) throw std::runtime_error("fork failed");
}

TerminalSession::~TerminalSession() {
  if (ended_) return;
  kill(pid_, SIGKILL);
  exitCode();
}

int TerminalSession::exitCode() {
  if (!ended_) exitCode_ = exitCodeOf(pid_);
  ended_ = true;
  return exitCode_;
}

std::string withPlainLineEnds(std::string screen) {
  for (auto at = screen.find("\r\n"); at != std::string::npos; at = screen.find("\r\n", at)) screen.erase(at, 1);
  return screen;
}

}  // namespace chipplan::support
