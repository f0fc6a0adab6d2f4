/*
 * Collects a snapshot's bytes in memory and counts the writes, so that the chosen one stops
 * through fatalStop before its data is added, while earlier bytes stay.
 */
#include "support/memory_snapshot_file.h"

#include "job/fatal_stop.h"

namespace chipplan::support {

void MemorySnapshotFile::create(std::string_view fileName) {
  name = fileName;
  bytes.clear();
  if (createError != 0) fatalStop(createError);
}

void MemorySnapshotFile::write(std::span<const std::uint8_t> data) {
  if (++writes == failingWrite) fatalStop(writeError);
  bytes.insert(bytes.end(), data.begin(), data.end());
}

void MemorySnapshotFile::close() {
  closed = true;
  if (closeError != 0) fatalStop(closeError);
}

}  // namespace chipplan::support
