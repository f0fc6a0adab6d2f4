#include "posix/same_file.h"

#include <sys/stat.h>

#include <string>

namespace chipplan {

namespace {

struct Place {
  bool exists = false;
  struct stat status {};
  std::string name;
};

// Where a name points: the file it leads to, or the directory it would be
// made in and its name there.
Place placeOf(std::string_view path) {
  Place place;
  const std::string target(path);
  if (::stat(target.c_str(), &place.status) == 0) {
    place.exists = true;
    return place;
  }
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  place.name = target.substr(slash == std::string::npos ? 0 : slash + 1);
  if (::stat(directory.c_str(), &place.status) != 0) place.name.clear();
  return place;
}

}  // namespace

bool namesSameFile(std::string_view a, std::string_view b) {
  const Place first = placeOf(a);
  const Place second = placeOf(b);
  if (first.exists != second.exists) return false;
  if (!first.exists && (first.name.empty() || first.name != second.name)) return a == b;
  return first.status.st_dev == second.status.st_dev && first.status.st_ino == second.status.st_ino;
}

}  // namespace chipplan
