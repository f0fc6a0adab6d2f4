#include "posix/external_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace chipplan {

namespace {

bool trustedOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

// Why the file must not run, or empty when it may. Group rights are left
// alone, so that a private group's umask of 002 still works.
std::string_view refusal(const struct stat& directory, const struct stat& file) {
  if (!trustedOwner(directory.st_uid)) return "the current directory is owned by another user";
  if ((directory.st_mode & S_IWOTH) != 0) return "the current directory is writable by others";
  if (S_ISLNK(file.st_mode)) return "a symbolic link";
  if (!S_ISREG(file.st_mode)) return "not a regular file";
  if (!trustedOwner(file.st_uid)) return "owned by another user";
  if ((file.st_mode & S_IWOTH) != 0) return "writable by others";
  return {};
}

// Best effort: nothing could report that standard error failed too.
void writeLine(int fd, const std::string& line) {
  for (std::size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// A program that left the terminal raw or without echo would take Enter,
// Ctrl-C and the operator's shell with it. Blocking SIGTTOU lets a run in
// the background put the settings back instead of being stopped.
void restoreTerminal(const termios& settings) {
  sigset_t stopSignal;
  sigset_t previous;
  sigemptyset(&stopSignal);
  sigaddset(&stopSignal, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &stopSignal, &previous);
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Starts the very file that was checked, through its descriptor, so no
// rename between the check and the start can slip in another one. The
// descriptor stays open across the exec, as a script's interpreter reads
// the script by that name.
pid_t spawnChecked(int fd, std::string name) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  char* argv[] = {name.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, fd);
  // The console ignores SIGPIPE; a child left ignoring it would misbehave
  // in its own pipelines.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  const int failure = posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failure == 0 ? child : -1;
}

}  // namespace

void PosixExternalProgram::startExternalProgram(std::string_view fileName) {
  const std::string name(fileName);
  // O_PATH opens nothing: a FIFO or a device of that name is never touched,
  // and a program that may be run but not read still starts. Usually there
  // is no such file, which costs no process start.
  const int fd = open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat file {};
  struct stat directory {};
  if (::fstat(fd, &file) != 0 || stat(".", &directory) != 0) {
    close(fd);
    return;
  }
  const std::string_view reason = refusal(directory, file);
  if (!reason.empty()) {
    close(fd);
    if (!refusalShown_) {
      writeLine(errorFd_, "chipplan: not starting ./" + name + ": " + std::string(reason) + "\n");
      refusalShown_ = true;
    }
    return;
  }

  termios terminal{};
  const bool onTerminal = tcgetattr(STDIN_FILENO, &terminal) == 0;
  const pid_t child = spawnChecked(fd, name);
  close(fd);
  // A file that will not start is no concern of the run.
  if (child < 0) return;

  // The interrupt key reaches the child too; wait for it all the same, so
  // it is neither left running nor left a zombie.
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (onTerminal) restoreTerminal(terminal);
}

}  // namespace chipplan
