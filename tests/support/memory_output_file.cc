/*
 * Keeps the written bytes in memory; a step set to fail records its call first, then stops through
 * fatalStop, and a failed write adds no bytes.
 */
#include "support/memory_output_file.h"

#include "job/fatal_stop.h"

namespace chipplan::support {

void MemoryOutputFile::create(std::string_view fileName) {
  name = fileName;
  bytes.clear();
  if (createError != 0) fatalStop(createError);
}

void MemoryOutputFile::write(std::span<const std::uint8_t> data) {
  if (++writes == failingWrite) fatalStop(writeError);
  bytes.insert(bytes.end(), data.begin(), data.end());
}

void MemoryOutputFile::close() {
  closed = true;
  if (closeError != 0) fatalStop(closeError);
}

}  // namespace chipplan::support
