#include "job_file_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"

namespace chipplan::fuzz {
namespace {

namespace fs = std::filesystem;

// The job file fuzzer's seeds (the reader's fixtures) and every input that
// once broke a rule (fuzz/job-regressions/, once there has been one).
TEST(JobFileChecks, SeedsAndRegressionsKeepEveryRule) {
  int replayed = 0;
  for (const char* folder : {"src/jobfile/testdata", "fuzz/job-regressions"}) {
    const fs::path path = fs::path(CHIPPLAN_SOURCE_DIR) / folder;
    if (!fs::exists(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      EXPECT_EQ(checkJobFile(support::readFile(entry.path())), "") << entry.path();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace chipplan::fuzz
