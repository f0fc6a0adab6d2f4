// Writing all of a text to a descriptor, at best: for standard error, where
// nothing could report that the write failed too.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace chipplan {

// Goes on after an interrupted write; gives up at the first failure.
inline void writeAllBestEffort(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace chipplan
