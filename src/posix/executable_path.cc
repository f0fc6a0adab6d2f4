/*
 * Reads the /proc link to the running executable, giving an empty string when that fails.
 */
#include "posix/executable_path.h"

#include <limits.h>
#include <unistd.h>

namespace chipplan {

std::string executablePath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts silently, so a completely filled buffer counts as failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
  return std::string(path, static_cast<std::size_t>(length));
}

}  // namespace chipplan
