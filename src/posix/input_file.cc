#include "posix/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "job/fatal_stop.h"
#include "posix/console.h"

namespace chipplan {

void PosixInputFile::open(std::string_view path) {
  fd_.reset();
  name_ = path;
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(BLOCK_SIZE);
  next_ = end_ = 0;
  cut_ = false;
  // A FIFO without a writer waits here until one comes, or the key.
  do {
    PosixConsole::stopIfInterruptKeyPressed();
    fd_.reset(::open(name_.c_str(), O_RDONLY | O_CLOEXEC));
  } while (!fd_.holds() && errno == EINTR);
  if (!fd_.holds()) systemStop(errno);
  // A directory opens for reading; it fails here rather than at the first
  // read, so every failure to get at the file shows at open.
  struct stat status {};
  if (::fstat(fd_.get(), &status) == 0 && S_ISDIR(status.st_mode)) systemStop(EISDIR);
}

// The key is looked at before every block, so a file that never ends (a
// FIFO fed forever) ends with it too.
bool PosixInputFile::fill() {
  ssize_t got;
  do {
    PosixConsole::stopIfInterruptKeyPressed();
    got = ::read(fd_.get(), block_.get(), BLOCK_SIZE);
  } while (got < 0 && errno == EINTR);
  if (got < 0) systemStop(errno);
  next_ = 0;
  end_ = static_cast<std::size_t>(got);
  return got > 0;
}

bool PosixInputFile::readLine(std::string& line) {
  line.clear();
  if (cut_) return false;
  bool any = false;
  for (;;) {
    if (next_ == end_ && !fill()) return any;
    any = true;
    const char* start = block_.get() + next_;
    const std::size_t available = end_ - next_;
    const auto* lineEnd = static_cast<const char*>(std::memchr(start, '\n', available));
    const std::size_t taken = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - start) : available;
    // A line within the limit stays shorter than MAX_LINE_BYTES + 1 here.
    const std::size_t kept = std::min(taken, MAX_LINE_BYTES + 1 - line.size());
    line.append(start, kept);
    next_ += kept;
    if (line.size() > MAX_LINE_BYTES) {
      cut_ = true;
      return true;
    }
    if (lineEnd != nullptr) {
      ++next_;
      return true;
    }
  }
}

}  // namespace chipplan
