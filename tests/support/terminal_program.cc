/*
 * Starts the program under test on a fresh pseudo-terminal and compiles locales for it.
 * startOnTerminal prepares the terminal modes and the environment before it forks; the child turns
 * the slave side into its terminal, while the parent keeps the master side and returns it with the
 * pid. Nothing here waits for that pid, so reaping it is left to the caller.
 */
#include "support/terminal_program.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <utmp.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace chipplan::support {

namespace {

// "LC_" has no equals sign, so it covers LC_ALL, LC_CTYPE and the rest. The other names include
// theirs, so LANGUAGE=de does not match "LANG=" and stays.
bool isTerminalVariable(const char* entry) {
  return std::strncmp(entry, "LC_", 3) == 0 || std::strncmp(entry, "LANG=", 5) == 0 ||
         std::strncmp(entry, "LOCPATH=", 8) == 0 || std::strncmp(entry, "TERM=", 5) == 0;
}

}  // namespace

TerminalProgram startOnTerminal(const std::filesystem::path& directory,
                                const std::vector<std::string>& terminalEnvironment, tcflag_t lflagCleared) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  TerminalProgram program;
  program.master.reset(master);
  termios settings{};
  // Set before the fork, so the program never runs with the cleared modes still on.
  tcgetattr(slave, &settings);
  settings.c_lflag &= ~lflagCleared;
  tcsetattr(slave, TCSANOW, &settings);

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (!isTerminalVariable(*e)) environment.emplace_back(*e);
  environment.insert(environment.end(), terminalEnvironment.begin(), terminalEnvironment.end());
  // These pointers borrow from the strings in `environment`, which must not change until execve
  // has used them.
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(CHIPPLAN_BINARY), nullptr};

  program.pid = fork();
  if (program.pid == 0) {
    // Signals as a shell leaves them, whatever this test process inherited.
    struct sigaction fallback {};
    // Ignored signals stay ignored across execve, so they are reset here.
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGPIPE, &fallback, nullptr);
    // A master left open in the program would keep its terminal from hanging up when the test
    // closes its own.
    close(master);
    if (chdir(directory.c_str()) == 0 && login_tty(slave) == 0) execve(CHIPPLAN_BINARY, argv, envp.data());
    _exit(127);
  }
  // While the parent held the slave, reads on the master would not end with the program.
  close(slave);
  if (program.pid < 0) throw std::runtime_error("fork failed");
  return program;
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
  // Returns an error number instead of setting errno.
  const int failure = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) return false;
  // 1 is warnings only, with the locale written.
  const int code = exitCodeOf(pid, 60s);
  return (code == 0 || code == 1) && std::filesystem::exists(directory / name / "LC_CTYPE");
}

}  // namespace chipplan::support
