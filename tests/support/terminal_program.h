// The real program on a pseudo-terminal of its own, as an operator at a
// terminal runs it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/posix_test_io.h"

namespace chipplan::support {

struct TerminalProgram {
  pid_t pid = -1;
  Fd master;  // what the operator types and sees
};

// Starts the program in `directory` with a new pseudo-terminal as its
// controlling terminal, the local modes `lflagCleared` turned off, and
// signals as a shell leaves them. This process's locale variables (LANG,
// LC_*, LOCPATH) and TERM are replaced by `terminalEnvironment`
// ("NAME=value").
TerminalProgram startOnTerminal(const std::filesystem::path& directory,
                                const std::vector<std::string>& terminalEnvironment, tcflag_t lflagCleared = 0);

// Compiles the locale `source` in the character set `charset` into
// directory/name with localedef, for LOCPATH=directory; false where the
// system cannot (no localedef, no locale sources).
bool buildLocale(const std::filesystem::path& directory, const std::string& name, const std::string& source,
                 const std::string& charset);

}  // namespace chipplan::support
