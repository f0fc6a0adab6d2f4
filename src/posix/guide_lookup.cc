/*
 * Picks the manual command and the guide path that go together, taking the first place whose files
 * exist. findDocumentation works on paths and a predicate alone, so it can be tried without real
 * files; ownDocumentation gives it the running executable, two build-time paths and a stat check.
 */
#include "posix/guide_lookup.h"

#include <sys/stat.h>

#include <filesystem>

#include "posix/executable_path.h"

namespace chipplan {

Documentation findDocumentation(std::string_view executablePath, std::string_view guideFromExecutable,
                                std::string_view configuredGuide,
                                const std::function<bool(const std::string&)>& isFile) {
  const std::filesystem::path executable(executablePath);
  // An empty path is not absolute, so an unknown executable goes straight to the configured guide.
  if (executable.is_absolute()) {
    const std::filesystem::path docs = executable.parent_path() / "docs";
    const std::string guide = (docs / "guide.md").string();
    const std::string manual = (docs / "chipplan.1").string();
    if (isFile(guide) && isFile(manual)) return {"man -l " + manual, guide};
    if (!guideFromExecutable.empty()) {
      // The ".." is resolved by text: /opt/x/bin with ../share/guide.md gives
      // /opt/x/share/guide.md.
      std::string installed = (executable.parent_path() / guideFromExecutable).lexically_normal().string();
      if (isFile(installed)) return {"man chipplan", std::move(installed)};
    }
  }
  if (std::filesystem::path(configuredGuide).is_absolute() && isFile(std::string(configuredGuide)))
    return {"man chipplan", std::string(configuredGuide)};
  return {"man chipplan", ""};
}

Documentation ownDocumentation() {
  return findDocumentation(executablePath(), CHIPPLAN_GUIDE_FROM_BIN, CHIPPLAN_GUIDE_PATH, [](const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  });
}

}  // namespace chipplan
