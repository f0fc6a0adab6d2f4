/*
 * Creates the named file, copies the already built program lines into it byte for byte, and closes
 * it.
 */
#include "program/program_file.h"

#include <cstdint>
#include <span>

namespace chipplan {

void saveTableProgram(const PlacementJob& job, OutputFile& file, std::string_view name) {
  const auto bytes = [](std::string_view text) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  file.create(name);
  const Int16 lastLine = add16(job.chipCount, 1);
  for (Int16 i = 0; i <= lastLine; ++i) {
    file.write(bytes(job.programLines[i]));
    file.write(bytes("\n"));
  }
  file.close();
}

}  // namespace chipplan
