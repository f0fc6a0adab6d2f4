/*
 * Checks targetProblem for both rules against a scratch directory holding a file, a folder and a
 * link, then that the call left the disk alone.
 */
#include "posix/target_check.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;
using support::ScratchDirectory;

struct TargetCase {
  const char* path;
  TargetRule rule;
  int problem;
};

TEST(TargetProblem, NamesWhatWritingTheFileWouldMeetAndTouchesNothing) {
  const ScratchDirectory directory;
  const fs::path& d = directory.path();
  std::ofstream(d / "old.bmp") << "old";
  fs::create_directory(d / "dir");
  fs::create_symlink("old.bmp", d / "link.bmp");
  // For "nodir/new.bmp" the target's ENOENT leads on to the directory check, which meets ENOENT
  // again; for "old.bmp/new.bmp" the first stat already gives ENOTDIR.
  const TargetCase cases[] = {
      {"new.bmp", TargetRule::USER_PATH, 0},
      {"old.bmp", TargetRule::OWN_NAME, 0},
      {"link.bmp", TargetRule::USER_PATH, 0},
      {"link.bmp", TargetRule::OWN_NAME, ELOOP},
      {"nodir/new.bmp", TargetRule::USER_PATH, ENOENT},
      {"old.bmp/new.bmp", TargetRule::USER_PATH, ENOTDIR},
      {"dir", TargetRule::USER_PATH, EISDIR},
      {"dir/", TargetRule::USER_PATH, EISDIR},
      {"/dev/null", TargetRule::USER_PATH, 0},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.path);
    // Joining an absolute path replaces the left side, so "/dev/null" stays itself.
    EXPECT_EQ(targetProblem((d / c.path).string(), c.rule), c.problem);
  }
  // Opening for writing could have emptied the old file or made the new one.
  EXPECT_EQ(support::readFile(d / "old.bmp"), "old");
  EXPECT_FALSE(fs::exists(d / "new.bmp"));
}

}  // namespace
}  // namespace chipplan
