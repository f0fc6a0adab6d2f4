#include "posix/external_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <cerrno>
#include <string>

#include "posix/access_acl.h"

extern char** environ;

namespace chipplan {

namespace {

bool trustedOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

// The path that names the file open on `fd`, whatever is renamed meanwhile.
std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Why the file open on `fd` must not run, or empty when it may. Group rights
// are left alone, so that a private group's umask of 002 still works. A
// directory's default ACL decides nothing: it shapes only new files, and a
// file made under it carries the entries in its own access ACL.
std::string_view refusal(const struct stat& directory, const struct stat& file, int fd) {
  const uid_t trusted[] = {geteuid(), 0};
  if (!trustedOwner(directory.st_uid)) return "the current directory is owned by another user";
  if ((directory.st_mode & S_IWOTH) != 0) return "the current directory is writable by others";
  if (pathAclLetsOthersWrite(".", trusted, directory.st_gid))
    return "the current directory is writable by others through an ACL";
  if (S_ISLNK(file.st_mode)) return "a symbolic link";
  if (!S_ISREG(file.st_mode)) return "not a regular file";
  if (!trustedOwner(file.st_uid)) return "owned by another user";
  if ((file.st_mode & S_IWOTH) != 0) return "writable by others";
  if (pathAclLetsOthersWrite(descriptorPath(fd).c_str(), trusted, file.st_gid))
    return "writable by others through an ACL";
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

// A program that left a terminal raw or without echo would take Enter,
// Ctrl-C and the operator's shell with it: the controlling terminal, which
// it may open as /dev/tty whatever its stdin, and a terminal on stdin, if
// that is another one, get their settings back once it has ended.
class SavedTerminals {
 public:
  // O_NONBLOCK: a serial line without its carrier would hold the open.
  SavedTerminals() : controlling_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    save(controlling_);
    save(STDIN_FILENO);
  }
  // Blocking SIGTTOU lets a run in the background put the settings back
  // instead of being stopped.
  ~SavedTerminals() {
    sigset_t stopSignal;
    sigset_t previous;
    sigemptyset(&stopSignal);
    sigaddset(&stopSignal, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &stopSignal, &previous);
    for (std::size_t i = 0; i < count_; ++i) tcsetattr(saved_[i].fd, TCSANOW, &saved_[i].settings);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (controlling_ >= 0) ::close(controlling_);
  }
  SavedTerminals(const SavedTerminals&) = delete;
  SavedTerminals& operator=(const SavedTerminals&) = delete;

 private:
  void save(int fd) {
    if (tcgetattr(fd, &saved_[count_].settings) == 0) saved_[count_++].fd = fd;
  }

  struct Saved {
    int fd;
    termios settings;
  };
  int controlling_;  // -1 without a controlling terminal
  Saved saved_[2]{};
  std::size_t count_ = 0;
};

// Starts the very file that was checked, through its descriptor, so no
// rename between the check and the start can slip in another one. The
// descriptor stays open across the exec, as a script's interpreter reads
// the script by that name.
pid_t spawnChecked(int fd, std::string name) {
  const std::string path = descriptorPath(fd);
  char* argv[] = {name.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, fd);
  // A job read from a file or a pipe is the run's, not the program's to eat.
  if (isatty(STDIN_FILENO) == 0) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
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
  const std::string_view reason = refusal(directory, file, fd);
  if (!reason.empty()) {
    close(fd);
    if (!refusalShown_) {
      writeLine(errorFd_, "chipplan: not starting ./" + name + ": " + std::string(reason) + "\n");
      refusalShown_ = true;
    }
    return;
  }

  const SavedTerminals terminals;
  const pid_t child = spawnChecked(fd, name);
  close(fd);
  // A file that will not start is no concern of the run.
  if (child < 0) return;

  // The interrupt key reaches the child too; wait for it all the same, so
  // it is neither left running nor left a zombie.
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace chipplan
