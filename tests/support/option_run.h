// The two-chip job run by the real program with command-line options, for
// the tests of what an option changes about a run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/dialogue_texts.h"
#include "support/run_program.h"

namespace chipplan::support {

// Every answer of the two-chip job and the Enter after the picture.
inline const std::string TWO_CHIP_JOB = TWO_CHIP_ANSWERS + "\n";

inline ProgramRun runWith(const std::filesystem::path& directory, std::vector<std::string> arguments,
                          const std::string& input = TWO_CHIP_JOB) {
  return runProgram(directory, input, {.arguments = std::move(arguments)});
}

}  // namespace chipplan::support
