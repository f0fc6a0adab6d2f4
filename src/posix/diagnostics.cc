#include "posix/diagnostics.h"

#include <sys/uio.h>

#include <cerrno>

namespace chipplan {

// Nothing is allocated: the line may be the one that says memory ran out.
void PosixDiagnostics::line(std::string_view text) {
  char end = '\n';
  iovec parts[] = {{const_cast<char*>(text.data()), text.size()}, {&end, 1}};
  std::size_t first = 0;
  while (first < 2) {
    const ssize_t n = ::writev(fd_, parts + first, static_cast<int>(2 - first));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    auto done = static_cast<std::size_t>(n);
    for (; first < 2 && done >= parts[first].iov_len; ++first) done -= parts[first].iov_len;
    if (first < 2) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
      parts[first].iov_len -= done;
    }
  }
}

}  // namespace chipplan
