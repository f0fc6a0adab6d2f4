// The snapshot file on the file system, behind the SnapshotFile port.
#pragma once

#include <array>

#include "ports/snapshot_file.h"

namespace chipplan {

// A file in the current directory, written through a small buffer. A
// symbolic link in the file's place is refused rather than followed, so a
// planted link cannot make the run overwrite some other file.
class PosixSnapshotFile : public SnapshotFile {
 public:
  PosixSnapshotFile() = default;
  ~PosixSnapshotFile() override;
  PosixSnapshotFile(const PosixSnapshotFile&) = delete;
  PosixSnapshotFile& operator=(const PosixSnapshotFile&) = delete;

  void create(std::string_view name) override;
  void write(std::span<const std::uint8_t> bytes) override;
  void close() override;

 private:
  void flush();

  int fd_ = -1;
  std::array<std::uint8_t, 8192> buffer_{};
  std::size_t buffered_ = 0;
};

}  // namespace chipplan
