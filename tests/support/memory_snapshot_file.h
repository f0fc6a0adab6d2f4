// A snapshot file in memory that can be told to fail at any step.
#pragma once

#include <string>
#include <vector>

#include "job/fatal_stop.h"
#include "ports/snapshot_file.h"

namespace chipplan::support {

class MemorySnapshotFile : public SnapshotFile {
 public:
  void create(std::string_view fileName) override {
    name = fileName;
    bytes.clear();
    if (createError != 0) fatalStop(createError);
  }
  void write(std::span<const std::uint8_t> data) override {
    if (++writes == failingWrite) fatalStop(writeError);
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  void close() override {
    closed = true;
    if (closeError != 0) fatalStop(closeError);
  }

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
