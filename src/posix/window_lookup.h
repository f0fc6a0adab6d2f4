// Where the program looks for its window module, and when it looks at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace chipplan {

inline constexpr std::string_view WINDOW_MODULE_FILE = "chipplan-window.so";

// A display may be there: an X or Wayland display named in the
// environment, or a virtual console of the machine's own.
bool displayMayExist(std::string_view x11Display, std::string_view waylandDisplay, bool onVirtualConsole);

// The terminal device of a virtual console, /dev/ttyN; /dev/tty, serial
// lines and pseudo-terminals are none.
bool isVirtualConsoleName(std::string_view terminalName);

// The module's files to try in order: beside the program's own executable,
// in the library directory of the install the executable sits in (which
// may have been moved with --prefix), given relative to its directory, and
// in the library directory the build was configured for. Only places fixed
// from the executable or absolute count, so the working directory never
// supplies a module.
std::vector<std::string> windowModuleFiles(std::string_view executablePath, std::string_view installFromExecutable,
                                           std::string_view installDirectory);

}  // namespace chipplan
