// Where --help finds the documentation that came with this very program:
// a path it names must exist.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace chipplan {

struct Documentation {
  std::string manual;  // how to read the manual page
  std::string guide;   // the operator's guide; empty when none was found
};

// The first guide that exists of: the build tree's docs/ beside the
// executable (with its manual page, read by `man -l`), the install the
// executable sits in (which may have been moved with --prefix), given
// relative to its directory, and the install the build was configured for.
Documentation findDocumentation(std::string_view executablePath, std::string_view guideFromExecutable,
                                std::string_view configuredGuide,
                                const std::function<bool(const std::string&)>& isFile);

// The same for the running program, looking at its file system.
Documentation ownDocumentation();

}  // namespace chipplan
