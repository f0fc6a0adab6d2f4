#include "posix/external_program.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "posix/access_acl.h"
#include "posix/unique_fd.h"
#include "posix/write_all.h"

extern char** environ;

namespace chipplan {

namespace {

bool trustedOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

// The path that names the file open on `fd`, whatever is renamed meanwhile.
std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The process's effective group or one of its supplementary groups.
bool inGroup(gid_t group) {
  if (group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int filled = getgroups(count, groups.data());
  return filled > 0 && std::find(groups.begin(), groups.begin() + filled, group) != groups.begin() + filled;
}

std::string groupName(gid_t id) {
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(4096);
  while (getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1 << 20)
    buffer.resize(buffer.size() * 2);
  return found != nullptr ? std::string(found->gr_name) : std::to_string(id);
}

// Why `what` (empty for the file itself, else the current directory) must
// not run the file: another user may write it, through the mode or an ACL,
// or a group the process is not in. The group of one's own private group
// with a umask of 002 is one's own, and so still works. With an ACL the
// mode's group bits are its mask, so the ACL's own entries tell which
// groups may write.
std::string writersRefusal(std::string_view what, const struct stat& status, const char* path) {
  const uid_t trusted[] = {geteuid(), 0};
  const std::string subject = what.empty() ? "" : std::string(what) + " is ";
  if ((status.st_mode & S_IWOTH) != 0) return subject + "writable by others";
  const std::optional<AclWriters> acl = pathAclWriters(path, trusted, status.st_gid);
  if (acl && acl->anotherUser) return subject + "writable by others through an ACL";
  std::vector<gid_t> groups;
  if (acl)
    groups = acl->groups;
  else if ((status.st_mode & S_IWGRP) != 0)
    groups.push_back(status.st_gid);
  for (const gid_t g : groups)
    if (!inGroup(g)) return subject + "writable by group " + groupName(g) + ", which you are not in";
  return {};
}

// Why the file open on `fd` must not run, or empty when it may. A
// directory's default ACL decides nothing: it shapes only new files, and a
// file made under it carries the entries in its own access ACL.
std::string refusal(const struct stat& directory, const struct stat& file, int fd) {
  if (!trustedOwner(directory.st_uid)) return "the current directory is owned by another user";
  if (std::string why = writersRefusal("the current directory", directory, "."); !why.empty()) return why;
  if (S_ISLNK(file.st_mode)) return "a symbolic link";
  if (!S_ISREG(file.st_mode)) return "not a regular file";
  if (!trustedOwner(file.st_uid)) return "owned by another user";
  return writersRefusal("", file, descriptorPath(fd).c_str());
}

// A program that left a terminal raw or without echo would take Enter,
// Ctrl-C and the operator's shell with it: the controlling terminal, which
// it may open as /dev/tty whatever its stdin, and a terminal on stdin, if
// that is another one, get their settings back once it has ended.
class SavedTerminals {
 public:
  // O_NONBLOCK: a serial line without its carrier would hold the open.
  SavedTerminals() : controlling_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    save(controlling_.get());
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
  // Closed after the settings are back; none without a controlling terminal.
  UniqueFd controlling_;
  Saved saved_[2]{};
  std::size_t count_ = 0;
};

// Starts the very file that was checked, through its descriptor, so no
// rename between the check and the start can slip in another one. The
// descriptor stays open across the exec, as a script's interpreter reads
// the script by that name.
// The child, or -1 with the error number of the failed start in `error`.
pid_t spawnChecked(int fd, std::string name, int& error) {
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
  error = failure;
  return failure == 0 ? child : -1;
}

}  // namespace

void PosixExternalProgram::reportOnce(const std::string& why) {
  if (reported_) return;
  writeAllBestEffort(errorFd_, "chipplan: " + why + "\n");
  reported_ = true;
}

void PosixExternalProgram::startExternalProgram(std::string_view fileName) {
  const std::string name(fileName);
  // O_PATH opens nothing: a FIFO or a device of that name is never touched,
  // and a program that may be run but not read still starts. Usually there
  // is no such file, which costs no process start.
  UniqueFd fd(open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.holds()) return;
  struct stat file {};
  struct stat directory {};
  if (::fstat(fd.get(), &file) != 0 || stat(".", &directory) != 0) return;
  const std::string reason = refusal(directory, file, fd.get());
  if (!reason.empty()) {
    reportOnce("not starting ./" + name + ": " + reason);
    return;
  }

  const SavedTerminals terminals;
  int error = 0;
  const pid_t child = spawnChecked(fd.get(), name, error);
  fd.reset();
  // A file that will not start is no concern of the run beyond that line.
  if (child < 0) {
    reportOnce("cannot start ./" + name + ": " + std::strerror(error));
    return;
  }

  // The interrupt key reaches the child too; wait for it all the same, so
  // it is neither left running nor left a zombie.
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace chipplan
