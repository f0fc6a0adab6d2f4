#include "posix/snapshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "job/fatal_stop.h"

namespace chipplan {

PosixSnapshotFile::~PosixSnapshotFile() {
  // Only a run that stopped early leaves the file open; what reached it stays.
  if (fd_ >= 0) ::close(fd_);
}

void PosixSnapshotFile::create(std::string_view name) {
  const std::string path(name);
  do {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) fatalStop(errno);
}

void PosixSnapshotFile::flush() {
  ssize_t n = 0;
  do {
    n = ::write(fd_, buffer_.data(), buffered_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) fatalStop(errno);
  // A regular file stores less than it was given only when it is full.
  if (static_cast<std::size_t>(n) < buffered_) fatalStop(SHORT_WRITE);
  buffered_ = 0;
}

void PosixSnapshotFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    if (buffered_ == buffer_.size()) flush();
    const std::size_t n = std::min(bytes.size(), buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, bytes.data(), n);
    buffered_ += n;
    bytes = bytes.subspan(n);
  }
}

void PosixSnapshotFile::close() {
  flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) < 0) fatalStop(errno);
}

}  // namespace chipplan
