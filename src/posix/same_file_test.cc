/*
 * Checks namesSameFile in a scratch directory, first on a table of absolute paths, then on a
 * relative one.
 */
#include "posix/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_program.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;

TEST(NamesSameFile, KnowsAFileByItsInodeAndANewOneByItsResolvedPath) {
  support::ScratchDirectory directory;
  const fs::path& top = directory.path();
  fs::create_directories(top / "out");
  std::ofstream(top / "job.csv") << "job";
  std::ofstream(top / "other.csv") << "other";
  // The hard link shares job.csv's inode, and stat follows the symbolic link to that inode.
  fs::create_hard_link(top / "job.csv", top / "hard.csv");
  fs::create_symlink("job.csv", top / "link.csv");
  struct Case {
    fs::path a, b;
    bool same;
  } const cases[] = {
      {top / "job.csv", top / "job.csv", true},      {top / "job.csv", top / "out/../job.csv", true},
      {top / "job.csv", top / "hard.csv", true},     {top / "job.csv", top / "link.csv", true},
      {top / "job.csv", top / "other.csv", false},   {top / "new.csv", top / "out/../new.csv", true},
      {top / "new.csv", top / "out/new.csv", false}, {top / "new.csv", top / "job.csv", false},
  };
  // Neither new.csv exists in the sixth case, so the resolved paths decide: out is there, and
  // out/.. leads back to the top.
  for (const Case& c : cases) EXPECT_EQ(namesSameFile(c.a, c.b), c.same) << c.a << " " << c.b;
  // A relative path is taken from the current directory.
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is put back below, which EXPECT_TRUE
  // still allows after a failure.
  fs::current_path(top);
  EXPECT_TRUE(namesSameFile("new.csv", (top / "new.csv").string()));
  fs::current_path(before);
}

}  // namespace
}  // namespace chipplan
