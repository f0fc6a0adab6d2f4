// A snapshot file in memory that can be told to fail at any step.
#pragma once

#include <string>
#include <vector>

#include "ports/snapshot_file.h"

namespace chipplan::testing {

class MemorySnapshotFile : public SnapshotFile {
 public:
  int create(std::string_view fileName) override {
    name = fileName;
    bytes.clear();
    return createOutcome;
  }
  int write(std::span<const std::uint8_t> data) override {
    if (++writes == failingWrite) return writeOutcome;
    bytes.insert(bytes.end(), data.begin(), data.end());
    return 0;
  }
  int close() override {
    closed = true;
    return closeOutcome;
  }

  std::string name;
  std::vector<std::uint8_t> bytes;
  bool closed = false;
  int writes = 0;

  int createOutcome = 0;
  int failingWrite = 0;  // the write call, counted from 1, that fails
  int writeOutcome = 0;
  int closeOutcome = 0;
};

}  // namespace chipplan::testing
