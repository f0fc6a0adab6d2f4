/*
 * Fills one scratch directory with files and links, then checks pairs of paths from a table, each
 * in both orders. Pairs that exist are settled by device and inode; pairs where neither can be
 * reached are settled by the path their links lead to.
 */
#include "posix/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_program.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;

// A link whose target is not there yet leads the writer to that target.
TEST(NamesSameFile, KnowsAFileByItsInodeAndANewOneByWhereItsPathAndLinksLead) {
  support::ScratchDirectory directory;
  const fs::path& top = directory.path();
  fs::create_directories(top / "out");
  std::ofstream(top / "job.csv") << "job";
  std::ofstream(top / "other.csv") << "other";
  fs::create_hard_link(top / "job.csv", top / "hard.csv");
  fs::create_symlink("job.csv", top / "link.csv");
  // board.csv is never created, so stat fails on this link and the answer must come from following
  // it.
  fs::create_symlink("board.csv", top / "link");
  fs::create_symlink("link", top / "link-to-link");
  // Read from out, where the link lies, this leads to board.csv in the top directory, the same
  // target as link.
  fs::create_symlink("../board.csv", top / "out" / "up");
  fs::create_symlink(top / "qorv.bmp", top / "absolute");
  // Following this link to itself raises a FatalStop, which namesSameFile turns into false.
  fs::create_symlink("loop", top / "loop");
  struct Case {
    fs::path a, b;
    bool same;
  } const cases[] = {
      {top / "job.csv", top / "job.csv", true},      {top / "job.csv", top / "out/../job.csv", true},
      {top / "job.csv", top / "hard.csv", true},     {top / "job.csv", top / "link.csv", true},
      {top / "job.csv", top / "other.csv", false},   {top / "new.csv", top / "out/../new.csv", true},
      {top / "new.csv", top / "out/new.csv", false}, {top / "new.csv", top / "job.csv", false},
      {top / "link", top / "board.csv", true},       {top / "link-to-link", top / "board.csv", true},
      {top / "out" / "up", top / "link", true},      {top / "absolute", top / "qorv.bmp", true},
      {top / "link", top / "qorv.bmp", false},       {top / "loop", top / "board.csv", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesSameFile(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(namesSameFile(c.b, c.a), c.same) << c.b << " " << c.a;
  }
  // A relative path is taken from the current directory.
  const fs::path before = fs::current_path();
  fs::current_path(top);
  // EXPECT, not ASSERT, so a failure still reaches the restore of the process-wide current
  // directory.
  EXPECT_TRUE(namesSameFile("new.csv", (top / "new.csv").string()));
  fs::current_path(before);
}

}  // namespace
}  // namespace chipplan
