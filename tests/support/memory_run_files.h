// The run's files in memory: a file to read and one to write for every row
// of the table, and the commit counted.
#pragma once

#include <functional>

#include "run/run_files.h"
#include "support/memory_input_file.h"
#include "support/memory_output_file.h"

namespace chipplan::support {

class MemoryRunFiles : public RunFilePorts {
 public:
  InputFile& input(RunFile file) override { return read[file]; }
  OutputFile& output(RunFile file) override { return written[file]; }
  void commit() override {
    ++commits;
    if (onCommit) onCommit();
  }

  PerRunFile<MemoryInputFile> read;
  PerRunFile<MemoryOutputFile> written;
  int commits = 0;
  std::function<void()> onCommit;
};

}  // namespace chipplan::support
