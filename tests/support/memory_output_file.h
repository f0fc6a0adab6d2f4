// A snapshot file in memory that can be told to fail at any step.
#pragma once

#include <string>
#include <vector>

#include "ports/output_file.h"

namespace chipplan::support {

class MemoryOutputFile : public OutputFile {
 public:
  void create(std::string_view fileName) override;
  void write(std::span<const std::uint8_t> data) override;
  void close() override;

  std::string name;
  std::vector<std::uint8_t> bytes;
  bool closed = false;
  int writes = 0;

  // The stop codes of the failing steps; 0 lets a step succeed.
  int createError = 0;
  int failingWrite = 0;  // the write call, counted from 1, that fails
  int writeError = 0;
  int closeError = 0;
};

}  // namespace chipplan::support
