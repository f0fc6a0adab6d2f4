// A file written beside its target and renamed over it only when whole, so
// a failure or a concurrent run never leaves half a file under the target's
// name. Like the ports, every failure raises the fatal stop itself, with the
// system's error number or SHORT_WRITE, after removing the new file. The
// run's outputs use it only at their commit, inside HeldSignals.
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "job/fatal_stop.h"
#include "posix/unique_fd.h"

namespace chipplan {

enum class TargetRule {
  // A name the program chose itself, such as qorv.bmp: a symbolic link in
  // its place is refused (ELOOP) and never followed, and anything that is
  // neither a regular file nor a directory (EISDIR) is refused with ENXIO,
  // the code open gives for a FIFO without a reader or a socket. Either way
  // it is left alone.
  OWN_NAME,
  // A path the user named: symbolic links are followed, and their final
  // target is what gets replaced, the new file made beside it. A target
  // that exists and is not a regular file (a FIFO, a terminal, /dev/stdout)
  // is opened and written as a stream, never renamed over.
  USER_PATH,
};

// While it lives, every catchable signal whose default ends the process
// waits (SIGINT too), so none can leave a new file behind; they take effect
// once it ends. The faults a program raises itself are left alone.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_{};
};

// Thrown where a held signal came while a file written in place waited for
// another run's lock: the file is left alone, and once the hold is over the
// signal takes effect.
struct SignalWhileWaiting {};

// Whether the target is written as a stream: a user's path that leads to
// something other than a regular file or a directory, or to the process's
// own standard output or standard error, known by device and inode.
bool namesStream(std::string_view path, TargetRule rule);

// Where a user's path leads once its links are followed as the writer
// follows them, to a target that need not exist yet; a link of /proc that
// names an open file is where it ends. A link loop, or a link that cannot
// be read, stops with its code.
std::string linksFollowed(std::string_view path);

class ReplacedFile {
 public:
  // Looks at the existing target and opens where the bytes go: a new file
  // ".NAME.XXXXXX" beside the target (the name cut short where the target's
  // is too long to take the additions), or, for an existing regular file in
  // a directory that takes no new file (or whose sticky bit forbids
  // replacing another user's file), the file itself, emptied and written in
  // place under an exclusive flock once the first bytes go out, so that
  // concurrent runs take turns; the wait for the lock ends with
  // SignalWhileWaiting when an ending signal is held meanwhile. A target that may not be written stops with
  // its code before anything is written. SIGXFSZ is held while it lives, so
  // a file size limit fails the write with EFBIG. A stop names the path as
  // it was given.
  ReplacedFile(std::string_view path, TargetRule rule);
  // Without a commit the new file is removed and the target stays as it was.
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Bytes are buffered, so a failure may show only at a later write or at
  // commit.
  void write(std::span<const std::uint8_t> bytes);
  // Whether the bytes go into the target itself, which no stop can then
  // leave as it was.
  bool inPlace() const { return mode_ == Mode::IN_PLACE; }
  // Writes what is buffered and closes; a new file keeps its own name until
  // replace. The new file has the old one's mode and access ACL (none when
  // it had none) and, for root, its owner and group; a file that replaces
  // none has 0666 less the umask, or what the directory's default ACL gives.
  void close();
  // Renames the closed new file over the target; nothing for the others.
  void replace();
  void commit() {
    close();
    replace();
  }

 private:
  enum class Mode { REPLACING, IN_PLACE, STREAM, CLOSED, DONE };

  void openTarget(std::string_view path, TargetRule rule);
  void openStream(const std::string& path);
  void writeToDescriptor(int fd);
  // 0, or the error number that kept the new file from being made.
  int createReplacement(const struct stat* existing);
  void writeInPlace();
  // Takes the file's lock and empties it, before its first bytes.
  void startInPlace();
  void holdSizeLimitSignal();
  void dropOwnSizeLimitSignal();
  void flush();
  // After a write that stored fewer bytes than given at `written`.
  void shortWrite(std::size_t& written);
  void nameFile(FatalStop& stop) const;
  // Closes and removes the new file, and gives the signals back.
  void removeReplacement();
  // That, and closes everything else.
  void discard();
  // The system's error number, or a stop of the program's own.
  [[noreturn]] void fail(int error);
  [[noreturn]] void fail(FatalStop stop);

  std::string shownPath_;
  Mode mode_ = Mode::DONE;
  UniqueFd directoryFd_;
  std::string name_;
  std::string temporaryName_;
  UniqueFd existingFd_;
  UniqueFd fd_;
  bool emptied_ = false;
  bool signalsHeld_ = false;
  sigset_t previousSignals_{};
  // Only what write has filled is ever written out, so it starts uncleared.
  std::array<std::uint8_t, 8192> buffer_;
  std::size_t buffered_ = 0;
};

}  // namespace chipplan
