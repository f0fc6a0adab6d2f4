/*
 * Wraps descriptors, child processes, environment changes and delayed actions for tests. Fd owns
 * one descriptor and passes it on by move. Both read functions loop over readSome, and exitCodeOf
 * builds on waitStatusOf; each works out one deadline at the start, so retries do not extend the
 * wait. A child still running at its deadline is killed and collected.
 */
#include "support/posix_test_io.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace chipplan::support {

Fd& Fd::operator=(Fd&& other) noexcept {
  // release() empties the source before reset() closes anything, so moving an Fd onto itself keeps
  // its descriptor open.
  reset(other.release());
  return *this;
}

int Fd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Fd::reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

Pipe makePipe() {
  int fds[2];
  // Close-on-exec keeps a spawned program from inheriting the write end of its own input, which
  // would hide the end of file from it.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return {Fd(fds[0]), Fd(fds[1])};
}

Fd makeTemporaryFile() {
  const int fd = open(std::filesystem::temp_directory_path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  return Fd(fd);
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("write failed");
    // A pipe may take only part of the bytes; the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

namespace {

// Appends what `fd` has within the time left; false once it has ended.
bool readSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // The cast drops fractions, so less than one millisecond left already counts as over.
  if (left.count() <= 0) return false;
  pollfd p{fd, POLLIN, 0};
  const int ready = poll(&p, 1, static_cast<int>(left.count()));
  // A signal during poll is no end: true sends the caller round again with the same deadline.
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  char chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  // Other errors end the reading, among them the EIO of a terminal whose other side has closed.
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  into.append(chunk, static_cast<std::size_t>(n));
  return n > 0;
}

}  // namespace

std::string readUntil(int fd, std::string_view wanted, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string bytes;
  // The whole text is searched each time, so a wanted string split between two reads is still
  // found.
  while (bytes.find(wanted) == std::string::npos && readSome(fd, bytes, deadline)) {
  }
  return bytes;
}

std::string readToEnd(int fd, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string bytes;
  while (readSome(fd, bytes, deadline)) {
  }
  return bytes;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // The old value is copied before setenv can overwrite it; a variable that was unset leaves
  // previous_ empty and is removed again at the end.
  if (const char* old = std::getenv(name)) previous_ = old;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (previous_)
    setenv(name_.c_str(), previous_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

DelayedAction::DelayedAction(std::chrono::milliseconds delay, std::function<void()> action)
    : thread_([this, delay, action = std::move(action)] {
        std::unique_lock lock(mutex_);
        // The wait returns with the mutex held, so the action runs under it. The predicate also
        // catches a cancel that came before the wait began.
        if (!cancel_.wait_for(lock, delay, [this] { return cancelled_; })) action();
      }) {}

DelayedAction::~DelayedAction() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  cancel_.notify_one();
  // If the action has already started, the destructor waits for it to finish, so what it refers to
  // must live until then.
  thread_.join();
}

std::function<void()> interruptThisThread() {
  // The thread is captured when the function is made, not when it is called, so a DelayedAction
  // can interrupt the thread that created it.
  return [thread = pthread_self()] { pthread_kill(thread, SIGINT); };
}

int waitStatusOf(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child so that it does not stay a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(5ms);
  }
  return status;
}

int exitCodeOf(pid_t pid, std::chrono::milliseconds timeout) {
  const int status = waitStatusOf(pid, timeout);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool giveToAnotherUser(const std::string& path) {
  const passwd* nobody = getpwnam("nobody");
  // lchown changes a symbolic link itself, not the file it points to.
  return nobody != nullptr && nobody->pw_uid != geteuid() && lchown(path.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
}

bool addAclEntries(const std::string& path, const char* entries, bool asDefault) {
  const char* argv[] = {"setfacl", asDefault ? "-dm" : "-m", entries, path.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Hides setfacl's complaints; the result alone tells whether it worked.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failure = posix_spawnp(&pid, "setfacl", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failure == 0 && exitCodeOf(pid) == 0;
}

int countOf(std::string_view text, std::string_view part) {
  int count = 0;
  // Matches do not overlap: "aa" is found twice in "aaaa", at 0 and 2.
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace chipplan::support
