// Whole runs that end in graphics mode: the bitmap file they leave.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "snapshot/snapshot.h"
#include "support/dialogue_texts.h"
#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::readFile;
using support::runProgram;
using support::ScratchDirectory;

// The two-chip job, its final Enter included.
const std::string TWO_CHIPS = support::TWO_CHIP_ANSWERS + "\n";

std::uint32_t le32(const std::string& b, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// A small reader of the bitmap as any viewer would take it.
struct Bitmap {
  explicit Bitmap(std::string file) : bytes(std::move(file)) {}
  bool valid() const {
    return bytes.size() >= 62 && bytes.substr(0, 2) == "BM" && le32(bytes, 2) == bytes.size() &&
           le32(bytes, 18) == 640 && le32(bytes, 22) == 480 && (le32(bytes, 26) & 0xFFFF) == 1 &&
           (le32(bytes, 26) >> 16) == 1 && le32(bytes, 30) == 0;
  }
  // Black (palette entry 0) where the plot drew.
  bool black(int x, int y) const {
    const std::size_t row = le32(bytes, 10) + static_cast<std::size_t>(479 - y) * 80;
    const auto byte = static_cast<unsigned char>(bytes[row + static_cast<std::size_t>(x / 8)]);
    const bool bit = (byte >> (7 - x % 8)) & 1;
    return le32(bytes, 54 + (bit ? 4 : 0)) == 0;
  }
  std::string bytes;
};

TEST(SnapshotRun, WritesTheBitmapOfThePlot) {
  ScratchDirectory directory;
  const auto run = runProgram(directory.path(), TWO_CHIPS);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(cp866ToUtf8(run.output).ends_with("press enter key to continue\n")) << "nothing after the report";

  const Bitmap bitmap(readFile(directory.path() / "qorv.bmp"));
  ASSERT_EQ(bitmap.bytes.size(), SNAPSHOT_SIZE);
  ASSERT_TRUE(bitmap.valid());
  // The axes.
  for (int x = 20; x <= 270; ++x) EXPECT_TRUE(bitmap.black(x, 459)) << x;
  for (int y = 209; y <= 459; ++y) EXPECT_TRUE(bitmap.black(20, y)) << y;
  EXPECT_FALSE(bitmap.black(271, 459));
  EXPECT_FALSE(bitmap.black(20, 208));
  // Chip 1's outline and its key-up mark; its point itself stays white.
  for (const auto& [x, y] : {std::pair{182, 470}, {188, 470}, {188, 460}, {182, 460}, {184, 462}})
    EXPECT_TRUE(bitmap.black(x, y)) << x << "," << y;
  EXPECT_FALSE(bitmap.black(185, 465));
  // Chip 2's outline and its key-down mark.
  for (const auto& [x, y] : {std::pair{22, 450}, {28, 440}, {26, 448}})
    EXPECT_TRUE(bitmap.black(x, y)) << x << "," << y;
  EXPECT_FALSE(bitmap.black(25, 445));
  // The closing message comes after the file: its cells stay white.
  for (int x = 40; x < 600; ++x)
    for (int y = 40; y < 48; ++y) ASSERT_FALSE(bitmap.black(x, y)) << x << "," << y;
}

TEST(SnapshotRun, AnExistingFileIsReplacedWhole) {
  ScratchDirectory directory;
  std::ofstream(directory.path() / "qorv.bmp") << std::string(100000, 'x');
  EXPECT_EQ(runProgram(directory.path(), TWO_CHIPS).exitCode, 0);
  EXPECT_EQ(std::filesystem::file_size(directory.path() / "qorv.bmp"), SNAPSHOT_SIZE);
}

TEST(SnapshotRun, AFileThatCannotBeWrittenStopsTheRun) {
  ScratchDirectory directory;
  std::filesystem::create_directory(directory.path() / "qorv.bmp");
  const auto run = runProgram(directory.path(), TWO_CHIPS);
  EXPECT_EQ(run.exitCode, 21);
  EXPECT_TRUE(run.output.ends_with("continue\nRuntime error 021 at 0000:0000.\n")) << run.output;
}

TEST(SnapshotRun, ASymbolicLinkInThePlaceOfTheFileIsNotFollowed) {
  ScratchDirectory directory;
  const auto target = directory.path() / "precious.txt";
  std::ofstream(target) << "keep me";
  std::filesystem::create_symlink(target, directory.path() / "qorv.bmp");
  const auto run = runProgram(directory.path(), TWO_CHIPS);
  EXPECT_EQ(run.exitCode, 40);
  EXPECT_TRUE(run.output.ends_with("Runtime error 040 at 0000:0000.\n")) << run.output;
  EXPECT_EQ(readFile(target), "keep me");
}

TEST(SnapshotRun, AReadOnlyFileStopsTheRun) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
  ScratchDirectory directory;
  const auto file = directory.path() / "qorv.bmp";
  std::ofstream(file) << "old";
  chmod(file.c_str(), 0444);
  EXPECT_EQ(runProgram(directory.path(), TWO_CHIPS).exitCode, 13);
  EXPECT_EQ(readFile(file), "old");
}

TEST(SnapshotRun, ABaseHoleFarAwayKeepsTheChipsOffTheSurface) {
  ScratchDirectory directory;
  const auto run = runProgram(directory.path(), "1\n1000 0\n10\n10\n1\n0\n0\n\n\n");
  EXPECT_EQ(run.exitCode, 0);
  const Bitmap bitmap(readFile(directory.path() / "qorv.bmp"));
  ASSERT_TRUE(bitmap.valid());
  // Between the vertical axis and the text block only the chip could show.
  for (int y = 0; y < 455; ++y)
    for (int x = 30; x < 300; ++x) ASSERT_FALSE(bitmap.black(x, y)) << x << "," << y;
}

TEST(SnapshotRun, BaseHolesOutsideTheScreenRangeStopThePlot) {
  const std::pair<const char*, int> cases[] = {{"1\n32768 0\n10\n10\n1\n0\n0\n\n", 201},
                                               {"1\n3e9 0\n10\n10\n1\n0\n0\n\n", 207}};
  for (const auto& [input, code] : cases) {
    ScratchDirectory directory;
    const auto run = runProgram(directory.path(), input);
    EXPECT_EQ(run.exitCode, code) << input;
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "qorv.bmp"));
  }
}

}  // namespace
}  // namespace chipplan
