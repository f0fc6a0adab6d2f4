#include "support/memory_output_file.h"

#include "job/fatal_stop.h"

namespace chipplan::support {

namespace {

// The ports' one code of their own is the short write; every other is the
// system's error number.
[[noreturn]] void fail(int code) {
  if (code == SHORT_WRITE) fatalStop(code);
  systemStop(code);
}

}  // namespace

void MemoryOutputFile::create(std::string_view fileName) {
  name = fileName;
  bytes.clear();
  if (createError != 0) fail(createError);
}

void MemoryOutputFile::write(std::span<const std::uint8_t> data) {
  if (++writes == failingWrite) fail(writeError);
  bytes.insert(bytes.end(), data.begin(), data.end());
}

void MemoryOutputFile::close() {
  closed = true;
  if (closeError != 0) fail(closeError);
}

}  // namespace chipplan::support
