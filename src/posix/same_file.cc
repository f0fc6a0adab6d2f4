#include "posix/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "job/fatal_stop.h"
#include "posix/replaced_file.h"

namespace chipplan {

bool namesSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists && secondExists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (firstExists != secondExists) return false;
  // Neither is there yet: a link to a target that is not there leads the
  // writer to that target, so the targets are compared.
  std::error_code error;
  const auto resolved = [&error](const std::string& path) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(linksFollowed(path), error), error);
  };
  try {
    const auto firstPath = resolved(a);
    const auto secondPath = resolved(b);
    return !error && firstPath == secondPath;
  } catch (const FatalStop&) {
    // A link loop: writing stops with its code.
    return false;
  }
}

bool namesStandardInput(const std::string& path) {
  struct stat input {};
  struct stat named {};
  // A closed standard input or a path that stat cannot reach counts as no match.
  if (::fstat(STDIN_FILENO, &input) < 0 || ::stat(path.c_str(), &named) < 0) return false;
  return (S_ISREG(input.st_mode) || S_ISFIFO(input.st_mode)) && input.st_dev == named.st_dev &&
         input.st_ino == named.st_ino;
}

}  // namespace chipplan
