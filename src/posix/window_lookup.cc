/*
 * Works on the strings it is given and never asks the file system, so a file it lists need not
 * exist. The caller brings the environment values and the executable's path, and tries the files
 * in order.
 */
#include "posix/window_lookup.h"

#include <algorithm>
#include <filesystem>

namespace chipplan {

bool displayMayExist(std::string_view x11Display, std::string_view waylandDisplay, bool onVirtualConsole) {
  return !x11Display.empty() || !waylandDisplay.empty() || onVirtualConsole;
}

bool isVirtualConsoleName(std::string_view terminalName) {
  constexpr std::string_view PREFIX = "/dev/tty";
  if (!terminalName.starts_with(PREFIX)) return false;
  const std::string_view number = terminalName.substr(PREFIX.size());
  // all_of holds for an empty range, so the empty check is what keeps plain /dev/tty out.
  return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> windowModuleFiles(std::string_view executablePath, std::string_view installFromExecutable,
                                           std::string_view installDirectory) {
  std::vector<std::string> files;
  const auto add = [&](const std::filesystem::path& directory) {
    if (!directory.is_absolute()) return;
    // Normalised before the search, so that /usr/bin/../lib/chipplan and /usr/lib/chipplan count
    // as one place and the first keeps its turn.
    std::string file = (directory / WINDOW_MODULE_FILE).lexically_normal().string();
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
  };
  const std::filesystem::path executable(executablePath);
  if (executable.is_absolute()) {
    add(executable.parent_path());
    if (!installFromExecutable.empty()) add(executable.parent_path() / installFromExecutable);
  }
  add(installDirectory);
  return files;
}

}  // namespace chipplan
