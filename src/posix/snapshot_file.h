// The snapshot file on the file system, behind the SnapshotFile port.
#pragma once

#include <optional>

#include "ports/snapshot_file.h"
#include "posix/replaced_file.h"

namespace chipplan {

// The picture replaces its file only once it is whole: a run that fails or
// stops while writing leaves the previous file as it was. A symbolic link in
// the file's place is refused rather than followed, so a planted link cannot
// make the run overwrite some other file.
class PosixSnapshotFile : public SnapshotFile {
 public:
  // qorv.bmp, the program's own name, takes the default rule; a path the
  // operator named on the command line is taken as such.
  explicit PosixSnapshotFile(TargetRule rule = TargetRule::OWN_NAME) : rule_(rule) {}

  void create(std::string_view name) override;
  void write(std::span<const std::uint8_t> bytes) override;
  void close() override;

 private:
  TargetRule rule_;
  std::optional<ReplacedFile> file_;
};

}  // namespace chipplan
