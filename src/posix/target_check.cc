/*
 * Foretells the error of a write with stat and access alone. An existing target is judged by its
 * type and permission, a missing one by its directory.
 */
#include "posix/target_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace chipplan {

namespace {

// A new file needs a directory that exists and may be written and entered.
int directoryProblem(const std::string& path) {
  // Keeps the slash: "out/a.bmp" gives "out/" and "/a.bmp" gives "/". Without a slash, npos + 1
  // wraps to 0 and the empty result is read as ".".
  const std::string directory = path.substr(0, path.rfind('/') + 1);
  const char* const name = directory.empty() ? "." : directory.c_str();
  struct stat status {};
  if (::stat(name, &status) < 0) return errno;
  if (!S_ISDIR(status.st_mode)) return ENOTDIR;
  return ::access(name, W_OK | X_OK) < 0 ? errno : 0;
}

}  // namespace

int targetProblem(std::string_view path, TargetRule rule) {
  const std::string target(path);
  if (target.empty() || target.back() == '/') return EISDIR;
  struct stat status {};
  const bool follow = rule == TargetRule::USER_PATH;
  if ((follow ? ::stat(target.c_str(), &status) : ::lstat(target.c_str(), &status)) < 0)
    return errno == ENOENT ? directoryProblem(target) : errno;
  // Only lstat reports a link, so this stops OWN_NAME alone.
  if (S_ISLNK(status.st_mode)) return ELOOP;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode) && !follow) return ENXIO;
  return ::access(target.c_str(), W_OK) < 0 ? errno : 0;
}

}  // namespace chipplan
