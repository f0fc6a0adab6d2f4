#include "posix/diagnostics.h"

#include <cerrno>
#include <string>

namespace chipplan {

void PosixDiagnostics::line(std::string_view text) {
  const std::string bytes = std::string(text) + "\n";
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace chipplan
