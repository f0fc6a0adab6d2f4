// A file of the file system behind the InputFile port, read in blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "ports/input_file.h"
#include "posix/unique_fd.h"

namespace chipplan {

class PosixInputFile : public InputFile {
 public:
  // A file that cannot be opened, or a directory (EISDIR), stops with the
  // system's error number.
  void open(std::string_view path) override;
  std::string_view name() const override { return name_; }
  bool readLine(std::string& line) override;

 private:
  // Refills the block; false at the end of the file.
  bool fill();

  static constexpr std::size_t BLOCK_SIZE = 65536;

  std::string name_;
  UniqueFd fd_;
  // Taken at the first open: the run holds one port for every file it may
  // read, and most runs read none.
  std::unique_ptr<char[]> block_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  // A line was cut, which ends the reading.
  bool cut_ = false;
};

}  // namespace chipplan
