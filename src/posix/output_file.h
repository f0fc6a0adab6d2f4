// A file of the file system behind the OutputFile port: the snapshot, and
// the table program when the options name a file for it.
#pragma once

#include <optional>

#include "ports/output_file.h"
#include "posix/replaced_file.h"

namespace chipplan {

// The bytes replace their file only once they are whole: a run that fails or
// stops while writing leaves the previous file as it was. In the program's
// own qorv.bmp a symbolic link is refused rather than followed, so a planted
// link cannot make the run overwrite some other file.
class PosixOutputFile : public OutputFile {
 public:
  // qorv.bmp, the program's own name, takes the default rule; a path the
  // operator named on the command line is taken as such.
  explicit PosixOutputFile(TargetRule rule = TargetRule::OWN_NAME) : rule_(rule) {}

  void check(std::string_view name) override;
  void create(std::string_view name) override;
  void write(std::span<const std::uint8_t> bytes) override;
  void close() override;

 private:
  TargetRule rule_;
  std::optional<ReplacedFile> file_;
};

}  // namespace chipplan
