// Without a display the program loads no display library at all, neither
// through its window module nor through its own links; with one named that
// cannot be reached, they say nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "snapshot/snapshot.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/held_run.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"

namespace chipplan {
namespace {

using namespace support;

TEST(WindowLoading, NoDisplayLoadsNoDisplayLibrary) {
  const ScopedEnv x11("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScratchDirectory directory;
  HeldRun run(directory.path(), TWO_CHIP_ANSWERS);
  ASSERT_TRUE(run.snapshotWritten());
  // Graphics mode was entered before the snapshot: any loading is done.
  const std::string map = run.maps();
  for (const char* library : {"chipplan-window.so", "libSDL2", "libX11", "libwayland"})
    EXPECT_EQ(map.find(library), std::string::npos) << library;
  run.type("\n");
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_EQ(std::filesystem::file_size(directory.path() / "qorv.bmp"), SNAPSHOT_SIZE);
}

struct DeadDisplayCase {
  const char* x11;      // DISPLAY, unset when null
  const char* wayland;  // WAYLAND_DISPLAY, unset when null
};

bool x11ServerListens(const std::string& number) {
  const std::string socket = "/tmp/.X11-unix/X" + number;
  return std::filesystem::exists(socket) || readFile("/proc/net/unix").find("@" + socket) != std::string::npos;
}

TEST(WindowLoading, ADisplayThatCannotBeReachedLeavesStandardErrorEmpty) {
  if (x11ServerListens("99")) GTEST_SKIP() << "an X server runs on display 99";
  // Wayland's library complains loudest without it.
  const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  // In a sanitizer build the display libraries SDL loads keep a few bytes
  // that no leak suppression can name, as in the window module's tests.
  const ScopedEnv leaks("LSAN_OPTIONS", "detect_leaks=0");
  const DeadDisplayCase cases[] = {{":99", nullptr}, {nullptr, "nothing"}, {":99", "nothing"}};
  for (const DeadDisplayCase& c : cases) {
    SCOPED_TRACE(std::string(c.x11 ? c.x11 : "-") + " " + (c.wayland ? c.wayland : "-"));
    const ScopedEnv x11("DISPLAY", c.x11);
    const ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    ScratchDirectory directory;
    // A job without warnings, whose standard error has nothing else to say.
    const ProgramRun run = runProgram(directory.path(), AnswerScript(1, "0 0").chip(10, 20, 5, 0).noError().enter(2));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(std::filesystem::file_size(directory.path() / "qorv.bmp"), 38462u);
  }
}

TEST(WindowLoading, TheProgramItselfNeedsNoDisplayLibrary) {
  // Not even the names: the window module alone links SDL2.
  const std::string binary = readFile(CHIPPLAN_BINARY);
  ASSERT_FALSE(binary.empty());
  for (const char* library : {"libSDL2", "libX11", "libwayland"})
    EXPECT_EQ(binary.find(library), std::string::npos) << library;
}

}  // namespace
}  // namespace chipplan
