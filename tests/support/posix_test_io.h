// Small POSIX tools for tests that drive real descriptors, terminals and
// signals: everything waits with a deadline, so a fault fails, never hangs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace chipplan::support {

using namespace std::chrono_literals;

// A descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  int get() const { return fd_; }
  int release();
  void reset(int fd = -1);

 private:
  int fd_;
};

struct Pipe {
  Fd read;
  Fd write;
};
Pipe makePipe();

// An unlinked temporary file, open for reading and writing.
Fd makeTemporaryFile();

// Writes all bytes or fails the test.
void writeAll(int fd, std::string_view bytes);

// Reads from `fd` until the bytes read contain `wanted`, the descriptor
// ends, or the timeout passes; gives everything read.
std::string readUntil(int fd, std::string_view wanted, std::chrono::milliseconds timeout = 5s);
// Reads until the descriptor ends (end of file, or EIO on a closed
// terminal) or the timeout passes.
std::string readToEnd(int fd, std::chrono::milliseconds timeout = 5s);

// Sets or removes an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Runs `action` on its own thread after `delay`, unless destroyed first.
class DelayedAction {
 public:
  DelayedAction(std::chrono::milliseconds delay, std::function<void()> action);
  ~DelayedAction();
  DelayedAction(const DelayedAction&) = delete;
  DelayedAction& operator=(const DelayedAction&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable cancel_;
  bool cancelled_ = false;
  std::thread thread_;
};

// Sends SIGINT to the calling thread: the operator's key in process, or a
// watchdog that ends a wait gone wrong.
std::function<void()> interruptThisThread();

// Waits for a child: its exit code, or -1 when it was killed or, after
// the timeout, had to be.
int exitCodeOf(pid_t pid, std::chrono::milliseconds timeout = 5s);
// Its wait status, or -1 when after the timeout it had to be killed.
int waitStatusOf(pid_t pid, std::chrono::milliseconds timeout = 5s);

// Hands a file over to the user nobody, as a file another user planted;
// false where the test may not (it does not run as root).
bool giveToAnotherUser(const std::string& path);

// Adds `entries` to the access ACL of `path` (`setfacl -m u:nobody:rw`), or
// to its default ACL when `asDefault`; false where setfacl or the file
// system's ACLs are missing.
bool addAclEntries(const std::string& path, const char* entries, bool asDefault = false);

// Occurrences of `part` in `text`.
int countOf(std::string_view text, std::string_view part);

}  // namespace chipplan::support
