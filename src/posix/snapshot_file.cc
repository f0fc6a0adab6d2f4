#include "posix/snapshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace chipplan {

PosixSnapshotFile::~PosixSnapshotFile() {
  // Only a run that stopped early leaves the file open; what reached it stays.
  if (fd_ >= 0) ::close(fd_);
}

int PosixSnapshotFile::create(std::string_view name) {
  const std::string path(name);
  do {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  return fd_ < 0 ? errno : 0;
}

int PosixSnapshotFile::flush() {
  ssize_t n = 0;
  do {
    n = ::write(fd_, buffer_.data(), buffered_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno;
  // A regular file stores less than it was given only when it is full.
  if (static_cast<std::size_t>(n) < buffered_) return SHORT_WRITE;
  buffered_ = 0;
  return 0;
}

int PosixSnapshotFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    if (buffered_ == buffer_.size())
      if (const int outcome = flush(); outcome != 0) return outcome;
    const std::size_t n = std::min(bytes.size(), buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, bytes.data(), n);
    buffered_ += n;
    bytes = bytes.subspan(n);
  }
  return 0;
}

int PosixSnapshotFile::close() {
  const int flushed = flush();
  const int closed = ::close(fd_);
  const int closeError = closed < 0 ? errno : 0;
  fd_ = -1;
  return flushed != 0 ? flushed : closeError;
}

}  // namespace chipplan
