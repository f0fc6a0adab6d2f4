// Where the snapshot's bytes go: a file created in the current directory.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace chipplan {

class SnapshotFile {
 public:
  // What write gives when fewer bytes were stored than it was handed.
  static constexpr int SHORT_WRITE = -1;

  virtual ~SnapshotFile() = default;
  // Creates the file, or empties an existing one: 0 or the system's error
  // number.
  virtual int create(std::string_view name) = 0;
  // 0, SHORT_WRITE, or the system's error number. Bytes may be buffered, so
  // a failure may show only at a later write or at close.
  virtual int write(std::span<const std::uint8_t> bytes) = 0;
  virtual int close() = 0;
};

}  // namespace chipplan
