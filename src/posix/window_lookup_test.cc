/*
 * Checks the window lookup functions with plain strings; no display, terminal or installed module
 * is needed. The tables pin both the places and their order, since the vectors are compared
 * element by element.
 */
#include "posix/window_lookup.h"

#include <gtest/gtest.h>

namespace chipplan {
namespace {

using Files = std::vector<std::string>;

// Any one of the three signs is enough by itself.
TEST(WindowLookup, LooksOnlyWhereADisplayMayBe) {
  EXPECT_FALSE(displayMayExist("", "", false));
  EXPECT_TRUE(displayMayExist(":0", "", false));
  EXPECT_TRUE(displayMayExist("", "wayland-0", false));
  EXPECT_TRUE(displayMayExist("", "", true));
}

TEST(WindowLookup, OnlyNumberedTtysAreVirtualConsoles) {
  for (const char* name : {"/dev/tty1", "/dev/tty12", "/dev/tty63"}) EXPECT_TRUE(isVirtualConsoleName(name)) << name;
  // These fail in two ways: "tty1", "/dev/pts/3" and "/dev/console" lack the /dev/tty prefix,
  // while "/dev/ttyS0", "/dev/tty1a" and "/dev/tty/1" have something other than digits after it.
  for (const char* name :
       {"", "/dev/tty", "/dev/ttyS0", "/dev/ttyUSB0", "/dev/pts/3", "/dev/tty1a", "tty1", "/dev/console", "/dev/tty/1"})
    EXPECT_FALSE(isVirtualConsoleName(name)) << name;
}

TEST(WindowLookup, BesideTheProgramThenItsInstallThenTheConfiguredOne) {
  struct Case {
    const char* executable;
    const char* fromExecutable;
    const char* configured;
    Files files;
  };
  // In the package case /usr/bin/../lib/x86_64-linux-gnu/chipplan normalises to the configured
  // directory, so two files remain instead of three. The trailing slash in the --prefix case must
  // not show in the result, and the last case has an executable in the root directory and no
  // relative install.
  const Case cases[] = {
      // A build tree.
      {"/work/build/chipplan",
       "../lib/chipplan",
       "/usr/local/lib/chipplan",
       {"/work/build/chipplan-window.so", "/work/lib/chipplan/chipplan-window.so",
        "/usr/local/lib/chipplan/chipplan-window.so"}},
      // The package: its own install is the configured one, looked at once.
      {"/usr/bin/chipplan",
       "../lib/x86_64-linux-gnu/chipplan",
       "/usr/lib/x86_64-linux-gnu/chipplan",
       {"/usr/bin/chipplan-window.so", "/usr/lib/x86_64-linux-gnu/chipplan/chipplan-window.so"}},
      // Installed with --prefix somewhere else than configured.
      {"/home/op/.local/bin/chipplan",
       "../lib/chipplan",
       "/usr/local/lib/chipplan/",
       {"/home/op/.local/bin/chipplan-window.so", "/home/op/.local/lib/chipplan/chipplan-window.so",
        "/usr/local/lib/chipplan/chipplan-window.so"}},
      {"/chipplan", "", "/opt/lib/chipplan", {"/chipplan-window.so", "/opt/lib/chipplan/chipplan-window.so"}},
  };
  for (const Case& c : cases) EXPECT_EQ(windowModuleFiles(c.executable, c.fromExecutable, c.configured), c.files);
}

TEST(WindowLookup, NeverTheWorkingDirectory) {
  // An unknown executable path, or one that would resolve against the
  // working directory, gives no place of its own.
  EXPECT_EQ(windowModuleFiles("", "../lib/chipplan", "/usr/lib/chipplan"),
            (Files{"/usr/lib/chipplan/chipplan-window.so"}));
  EXPECT_EQ(windowModuleFiles("chipplan", "../lib/chipplan", "/usr/lib/chipplan"),
            (Files{"/usr/lib/chipplan/chipplan-window.so"}));
  // The configured directory is relative as well, so nothing is left to try.
  EXPECT_EQ(windowModuleFiles("build/chipplan", "../lib/chipplan", "lib/chipplan"), Files{});
  EXPECT_EQ(windowModuleFiles("./chipplan", "", ""), Files{});
}

}  // namespace
}  // namespace chipplan
