// Without a display the program loads no display library at all, neither
// through its window module nor through its own links.
#include <gtest/gtest.h>

#include "snapshot/snapshot.h"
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

TEST(WindowLoading, TheProgramItselfNeedsNoDisplayLibrary) {
  // Not even the names: the window module alone links SDL2.
  const std::string binary = readFile(CHIPPLAN_BINARY);
  ASSERT_FALSE(binary.empty());
  for (const char* library : {"libSDL2", "libX11", "libwayland"})
    EXPECT_EQ(binary.find(library), std::string::npos) << library;
}

}  // namespace
}  // namespace chipplan
