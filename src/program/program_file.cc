#include "program/program_file.h"

#include <string>

namespace chipplan {

void saveTableProgram(const PlacementJob& job, OutputFile& file, std::string_view name) {
  std::string text;
  const Int16 lastLine = add16(job.chipCount, 1);
  for (Int16 i = 0; i <= lastLine; ++i) {
    text += job.programLines[i];
    text += '\n';
  }
  writeWholeFile(file, name, text);
}

}  // namespace chipplan
