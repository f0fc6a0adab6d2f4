#include "posix/replaced_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "job/fatal_stop.h"
#include "posix/access_acl.h"
#include "posix/console.h"

namespace chipplan {

namespace {

// Signals that end the process by default but come from outside, or
// from a file size limit; the faults of the program itself and the signals
// that only stop it or tell it something are not among them.
sigset_t endingSignals() {
  sigset_t signals;
  sigfillset(&signals);
  for (const int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&signals, own);
  for (const int harmless : {SIGCHLD, SIGCONT, SIGURG, SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU})
    sigdelset(&signals, harmless);
  return signals;
}

// Whether one of those signals waits, held, that would not be ignored.
bool endingSignalHeld() {
  const sigset_t ending = endingSignals();
  sigset_t pending;
  if (sigpending(&pending) < 0) return false;
  for (int number = 1; number <= SIGRTMAX; ++number) {
    struct sigaction action {};
    if (sigismember(&ending, number) == 1 && sigismember(&pending, number) == 1 &&
        sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
      return true;
  }
  return false;
}

// As many links as the kernel follows before it calls the path a loop.
constexpr int MAX_LINK_HOPS = 40;
// Names already taken are tried again with other letters, this many times.
constexpr int TEMPORARY_ATTEMPTS = 100;
constexpr std::string_view NAME_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t NAME_LETTER_COUNT = 6;
// What a temporary's name adds to the target's: the leading dot, the dot
// before the letters, and the letters.
constexpr std::size_t NAME_ADDITIONS = 2 + NAME_LETTER_COUNT;

// The directory part of a path, ending in its slash; empty for a bare name.
std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string readLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) systemStop(errno);
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// The links of /proc (/dev/stdout leads there) name an open file, not a path.
bool isOpenFileLink(const std::string& link) {
  const std::string directory = directoryOf(link);
  struct statfs fs {};
  return ::statfs(directory.empty() ? "." : directory.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The console's own descriptor (standard output or standard error) that
// the path leads to, however it is spelt: /dev/stdout,
// /proc/thread-self/fd/1, or the very file that standard output goes to.
std::optional<int> consoleDescriptor(const std::string& path) {
  struct stat named {};
  if (::stat(path.c_str(), &named) < 0) return std::nullopt;
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own {};
    if (::fstat(fd, &own) == 0 && own.st_dev == named.st_dev && own.st_ino == named.st_ino) return fd;
  }
  return std::nullopt;
}

// Where the path's symbolic links end, whether a file is there yet or not,
// or the link of /proc they lead to when that names an open file.
struct LinkEnd {
  std::string path;
  bool openFile = false;
};

LinkEnd finalTarget(std::string path) {
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) < 0) {
      if (errno == ENOENT) return {path};
      systemStop(errno);
    }
    if (!S_ISLNK(link.st_mode)) return {path};
    if (isOpenFileLink(path)) return {path, true};
    if (hops == MAX_LINK_HOPS) systemStop(ELOOP);
    std::string target = readLink(path);
    if (!target.starts_with('/')) target.insert(0, directoryOf(path));
    path = std::move(target);
  }
}

// Whether the sticky bit keeps this process from renaming over the file:
// only the file's owner, the directory's owner and root may.
bool stickyForbidsReplacing(const struct stat& directory, const struct stat& file) {
  const uid_t self = ::geteuid();
  return (directory.st_mode & S_ISVTX) != 0 && self != 0 && file.st_uid != self && directory.st_uid != self;
}

// The letters of a temporary name need not be secret, since it is created
// exclusively; they only make a collision with a concurrent run unlikely.
// The process id keeps concurrent runs of one machine apart, and where the
// stack lies, placed anew at every start, varies the names from run to run.
// Not the clock: reaching its code maps some 128 KiB more of the C and C++
// libraries into every run.
std::uint64_t nameSeed() {
  const int onStack = 0;
  const auto place = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&onStack));
  return place ^ (static_cast<std::uint64_t>(::getpid()) << 40);
}

std::uint64_t nextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Gives the new file the old one's rights: its mode, and its access ACL
// whole, so that the mode's group bits stay the old mask. A file that had
// no ACL gets none, whatever entries the directory's default ACL gave the
// new one. Until the ACL is set, and where it cannot be, the group bits are
// the owning group's own entry, never the mask, which may be wider.
int keepRights(int fd, mode_t mode, const std::optional<std::vector<std::byte>>& acl) {
  if (!removeAccessAcl(fd)) return errno;
  const std::optional<unsigned> group = acl ? owningGroupPermissions(*acl) : std::nullopt;
  const mode_t groupBits = group ? static_cast<mode_t>(*group << 3) : mode & S_IRWXG;
  if (::fchmod(fd, (mode & ~static_cast<mode_t>(S_IRWXG)) | groupBits) < 0) return errno;
  if (acl) writeAccessAcl(fd, *acl);
  return 0;
}

}  // namespace

HeldSignals::HeldSignals() {
  const sigset_t held = endingSignals();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

std::string linksFollowed(std::string_view path) { return finalTarget(std::string(path)).path; }

bool namesStream(std::string_view path, TargetRule rule) {
  if (rule != TargetRule::USER_PATH) return false;
  try {
    const LinkEnd end = finalTarget(std::string(path));
    if (end.openFile || consoleDescriptor(end.path)) return true;
    struct stat status {};
    return ::stat(end.path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
  } catch (const FatalStop&) {
    // Opening the file stops with the code.
    return false;
  }
}

ReplacedFile::ReplacedFile(std::string_view path, TargetRule rule) : shownPath_(path) {
  try {
    openTarget(path, rule);
  } catch (FatalStop& stop) {
    discard();
    nameFile(stop);
    throw;
  } catch (...) {
    discard();
    throw;
  }
}

void ReplacedFile::nameFile(FatalStop& stop) const {
  if (stop.reason.empty()) stop.reason = shownPath_ + ": " + std::strerror(stop.code);
}

ReplacedFile::~ReplacedFile() { discard(); }

void ReplacedFile::openTarget(std::string_view path, TargetRule rule) {
  std::string target(path);
  if (rule == TargetRule::USER_PATH) {
    LinkEnd end = finalTarget(target);
    if (const std::optional<int> own = consoleDescriptor(end.path)) return writeToDescriptor(*own);
    if (end.openFile) return openStream(end.path);
    target = std::move(end.path);
  }
  const std::string directory = directoryOf(target);
  name_ = target.substr(directory.size());
  if (name_.empty()) systemStop(EISDIR);
  directoryFd_.reset(::open(directory.empty() ? "." : directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!directoryFd_.holds()) systemStop(errno);

  struct stat existing {};
  if (::fstatat(directoryFd_.get(), name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) < 0) {
    if (errno != ENOENT) systemStop(errno);
    if (const int error = createReplacement(nullptr); error != 0) systemStop(error);
    return;
  }
  if (S_ISLNK(existing.st_mode)) systemStop(ELOOP);
  if (S_ISDIR(existing.st_mode)) systemStop(EISDIR);
  if (!S_ISREG(existing.st_mode)) {
    if (rule == TargetRule::OWN_NAME) systemStop(ENXIO);
    return openStream(target);
  }
  // Opened without truncation, this keeps the codes of a file that may not
  // be written, and cannot block should a FIFO take the file's place.
  existingFd_.reset(
      ::openat(directoryFd_.get(), name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!existingFd_.holds()) systemStop(errno);
  if (::fstat(existingFd_.get(), &existing) < 0) systemStop(errno);
  if (!S_ISREG(existing.st_mode)) systemStop(ENXIO);
  struct stat directoryStatus {};
  if (::fstat(directoryFd_.get(), &directoryStatus) < 0) systemStop(errno);
  if (stickyForbidsReplacing(directoryStatus, existing)) return writeInPlace();

  const int error = createReplacement(&existing);
  if (error == EACCES || error == EPERM) return writeInPlace();
  // The file itself is there and opens (one of /proc, say): the failure is
  // the new file's, which the system's words alone would not tell.
  if (error != 0)
    systemStop(error, shownPath_ + ": no new file can be made beside it to replace it: " + std::strerror(error));
  existingFd_.reset();
}

void ReplacedFile::writeToDescriptor(int fd) {
  // Shared with the console, so the two take turns in one stream with one
  // offset, also when that stream is a regular file.
  fd_.reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!fd_.holds()) systemStop(errno);
  mode_ = Mode::STREAM;
  holdSizeLimitSignal();
}

void ReplacedFile::openStream(const std::string& path) {
  // Appending, so that a stream another process writes to as well (the
  // standard output of a parent, say) goes on after what is there.
  // A FIFO without a reader waits here until one comes, or the key.
  do {
    PosixConsole::stopIfInterruptKeyPressed();
    fd_.reset(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC));
  } while (!fd_.holds() && errno == EINTR);
  if (!fd_.holds()) systemStop(errno);
  mode_ = Mode::STREAM;
  holdSizeLimitSignal();
}

int ReplacedFile::createReplacement(const struct stat* existing) {
  holdSizeLimitSignal();
  std::uint64_t random = nameSeed();
  int error = EEXIST;
  // A name that leaves no room for the additions is cut short in the
  // temporary's, which is only ever renamed.
  const std::string stem = "." + name_.substr(0, NAME_MAX - NAME_ADDITIONS) + ".";
  for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS && error == EEXIST; ++attempt) {
    std::string candidate = stem;
    std::uint64_t bits = nextRandom(random);
    for (std::size_t i = 0; i < NAME_LETTER_COUNT; ++i, bits /= NAME_LETTERS.size())
      candidate += NAME_LETTERS[bits % NAME_LETTERS.size()];
    // A replacement starts private and takes the old file's mode below.
    fd_.reset(::openat(directoryFd_.get(), candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       existing ? 0600 : 0666));
    if (fd_.holds()) {
      temporaryName_ = std::move(candidate);
      error = 0;
    } else {
      error = errno;
    }
  }
  if (error == 0 && existing) {
    // Giving a file away clears its set-user-ID bit, so the mode comes after.
    const bool otherOwner = existing->st_uid != ::geteuid() || existing->st_gid != ::getegid();
    if (::geteuid() == 0 && otherOwner && ::fchown(fd_.get(), existing->st_uid, existing->st_gid) < 0) error = errno;
    if (error == 0) error = keepRights(fd_.get(), existing->st_mode & 07777, readAccessAcl(existingFd_.get()));
  }
  if (error != 0) {
    removeReplacement();
    return error;
  }
  mode_ = Mode::REPLACING;
  return 0;
}

void ReplacedFile::writeInPlace() {
  fd_ = std::move(existingFd_);
  mode_ = Mode::IN_PLACE;
  holdSizeLimitSignal();
}

// The lock goes with the descriptor at close, once the bytes are all there.
// Another run holds it only while it writes, but a wait that the held
// signals could not end might never end, so it looks at them in between.
void ReplacedFile::startInPlace() {
  constexpr timespec LOCK_RETRY{0, 2'000'000};
  while (::flock(fd_.get(), LOCK_EX | LOCK_NB) < 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) fail(errno);
    if (endingSignalHeld()) {
      discard();
      throw SignalWhileWaiting{};
    }
    ::nanosleep(&LOCK_RETRY, nullptr);
  }
  if (::ftruncate(fd_.get(), 0) < 0) fail(errno);
  emptied_ = true;
}

void ReplacedFile::holdSizeLimitSignal() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGXFSZ);
  pthread_sigmask(SIG_BLOCK, &held, &previousSignals_);
  signalsHeld_ = true;
}

// A write past the file size limit raised SIGXFSZ as well as failing; the
// stop says so, and the signal must not end the run without its line.
void ReplacedFile::dropOwnSizeLimitSignal() {
  sigset_t pending;
  if (sigpending(&pending) < 0 || sigismember(&pending, SIGXFSZ) != 1) return;
  sigset_t sizeLimit;
  sigemptyset(&sizeLimit);
  sigaddset(&sizeLimit, SIGXFSZ);
  const timespec noWait{};
  sigtimedwait(&sizeLimit, nullptr, &noWait);
}

void ReplacedFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    if (buffered_ == buffer_.size()) flush();
    const std::size_t n = std::min(bytes.size(), buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, bytes.data(), n);
    buffered_ += n;
    bytes = bytes.subspan(n);
  }
}

void ReplacedFile::flush() {
  if (mode_ == Mode::IN_PLACE && !emptied_) startInPlace();
  std::size_t written = 0;
  while (written < buffered_) {
    // A stream whose reader has stalled waits in the write, which the key
    // cuts short.
    PosixConsole::stopIfInterruptKeyPressed();
    const std::size_t rest = buffered_ - written;
    const ssize_t n = ::write(fd_.get(), buffer_.data() + written, rest);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    written += static_cast<std::size_t>(n);
    // A regular file stores less than it was given only when it is full or
    // at its size limit; a stream may take the rest at the next write.
    if (n == 0 || (mode_ != Mode::STREAM && static_cast<std::size_t>(n) < rest)) shortWrite(written);
  }
  buffered_ = 0;
}

// The rest is tried once, for the reason the system gives: a size limit
// stops with its own code, a full disk as the short write it was.
void ReplacedFile::shortWrite(std::size_t& written) {
  const std::size_t rest = buffered_ - written;
  const ssize_t n = ::write(fd_.get(), buffer_.data() + written, rest);
  if (n >= 0 && static_cast<std::size_t>(n) == rest) {
    written = buffered_;
    return;
  }
  if (n < 0 && errno == EFBIG) fail(EFBIG);
  const char* why = n < 0 ? std::strerror(errno) : "fewer bytes were stored than given";
  fail({StopKind::PROGRAM, SHORT_WRITE, shownPath_ + ": " + why});
}

void ReplacedFile::close() {
  flush();
  if (fd_.close() < 0) fail(errno);
  if (mode_ == Mode::REPLACING)
    mode_ = Mode::CLOSED;
  else
    discard();
}

void ReplacedFile::replace() {
  if (mode_ != Mode::CLOSED) return;
  if (::renameat(directoryFd_.get(), temporaryName_.c_str(), directoryFd_.get(), name_.c_str()) < 0) fail(errno);
  temporaryName_.clear();
  discard();
}

void ReplacedFile::removeReplacement() {
  fd_.reset();
  if (!temporaryName_.empty()) ::unlinkat(directoryFd_.get(), temporaryName_.c_str(), 0);
  temporaryName_.clear();
  if (signalsHeld_) {
    dropOwnSizeLimitSignal();
    pthread_sigmask(SIG_SETMASK, &previousSignals_, nullptr);
  }
  signalsHeld_ = false;
}

void ReplacedFile::discard() {
  removeReplacement();
  existingFd_.reset();
  directoryFd_.reset();
  mode_ = Mode::DONE;
}

void ReplacedFile::fail(int error) { fail({StopKind::SYSTEM, error, shownPath_ + ": " + std::strerror(error)}); }

void ReplacedFile::fail(FatalStop stop) {
  discard();
  if (stop.kind == StopKind::SYSTEM && stop.code == EINTR) PosixConsole::stopIfInterruptKeyPressed();
  throw stop;
}

}  // namespace chipplan
