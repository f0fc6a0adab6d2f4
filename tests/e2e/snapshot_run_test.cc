// Whole runs that end in graphics mode: the bitmap file they leave.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "snapshot/snapshot.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::AnswerScript;

using support::exitCodeOf;
using support::Fd;
using support::readFile;
using support::runProgram;
using support::ScratchDirectory;
using support::spawnProgram;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// The two-chip job, its final Enter included.
const std::string TWO_CHIPS = support::TWO_CHIP_ANSWERS + "\n";
// Base hole (10, 10), one chip at (100, 100), code 7, key down.
const std::string ONE_CHIP = AnswerScript(1, "10 10").chip(100, 100, 7, 1).noError().enter(2);

// The picture a run of `job` leaves in a directory of its own.
std::string pictureOf(const std::string& job) {
  const ScratchDirectory directory;
  runProgram(directory.path(), job);
  return readFile(directory.path() / "qorv.bmp");
}

// The run's own temporary files, which no run may leave behind.
std::vector<std::string> temporariesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().filename().string().starts_with(".qorv.bmp.")) names.push_back(entry.path().filename());
  return names;
}

mode_t modeOf(const std::filesystem::path& file) {
  struct stat status {};
  return stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

ino_t inodeOf(const std::filesystem::path& file) {
  struct stat status {};
  return stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A tmpfs of `bytes` on `directory` while it lives, where the tests may
// mount one: in a mount namespace of this process's own, so nobody else
// sees it.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& directory, std::size_t bytes) : directory_(directory) {
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path directory_;
  bool mounted_ = false;
};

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

TEST(SnapshotRun, AnExistingFileIsReplacedWholeAndItsOtherNamesKeepTheirContent) {
  ScratchDirectory directory;
  const auto file = directory.path() / "qorv.bmp";
  const auto otherName = directory.path() / "other.bmp";
  std::ofstream(file) << std::string(100000, 'x');
  std::filesystem::create_hard_link(file, otherName);
  EXPECT_EQ(runProgram(directory.path(), TWO_CHIPS).exitCode, 0);
  EXPECT_TRUE(readFile(file) == pictureOf(TWO_CHIPS));
  EXPECT_TRUE(readFile(otherName) == std::string(100000, 'x')) << "the other name kept its content";
  EXPECT_THAT(temporariesIn(directory.path()), IsEmpty());
}

TEST(SnapshotRun, TheNewFileTakesTheModeOfTheOldOneElseTheUmasks) {
  const mode_t mask = umask(0);
  umask(mask);
  ScratchDirectory fresh;
  EXPECT_EQ(runProgram(fresh.path(), TWO_CHIPS).exitCode, 0);
  EXPECT_EQ(modeOf(fresh.path() / "qorv.bmp"), 0666 & ~mask);
  for (const mode_t mode : {0600u, 0640u, 0604u, 0660u}) {
    ScratchDirectory directory;
    const auto file = directory.path() / "qorv.bmp";
    std::ofstream(file) << "old";
    chmod(file.c_str(), mode);
    EXPECT_EQ(runProgram(directory.path(), TWO_CHIPS).exitCode, 0);
    EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
  }
}

TEST(SnapshotRun, RunAsRootTheNewFileKeepsTheOldOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ScratchDirectory directory;
  const auto file = directory.path() / "qorv.bmp";
  std::ofstream(file) << "old";
  ASSERT_EQ(chown(file.c_str(), 4321, 8765), 0);
  EXPECT_EQ(runProgram(directory.path(), TWO_CHIPS).exitCode, 0);
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 8765u);
  EXPECT_EQ(static_cast<std::size_t>(status.st_size), SNAPSHOT_SIZE);
}

TEST(SnapshotRun, AFullDiskKeepsThePreviousFile) {
  const std::string previous = pictureOf(ONE_CHIP);
  ScratchDirectory directory;
  // A tmpfs of 64 KiB where one may be mounted holds the previous picture
  // but not a second one (ENOSPC); else a file size limit of 16 KiB (EFBIG).
  const SmallDisk disk(directory.path(), 64 * 1024);
  std::ofstream(directory.path() / "qorv.bmp", std::ios::binary) << previous;
  const auto run = disk.mounted() ? runProgram(directory.path(), TWO_CHIPS)
                                  : runProgram(directory.path(), TWO_CHIPS, {.fileSizeLimit = 16 * 1024});
  EXPECT_EQ(run.exitCode, disk.mounted() ? ENOSPC : EFBIG);
  EXPECT_TRUE(readFile(directory.path() / "qorv.bmp") == previous) << "the previous picture is kept";
  EXPECT_THAT(temporariesIn(directory.path()), IsEmpty());
}

// Whichever run renames its file last, its picture is whole.
TEST(SnapshotRun, ParallelRunsOfTwoJobsLeaveOneOfTheirPictures) {
  const std::string pictures[] = {pictureOf(TWO_CHIPS), pictureOf(ONE_CHIP)};
  ASSERT_NE(pictures[0], pictures[1]);
  ScratchDirectory jobs;
  const std::filesystem::path jobFiles[] = {jobs.path() / "two-chips.txt", jobs.path() / "one-chip.txt"};
  std::ofstream(jobFiles[0]) << TWO_CHIPS;
  std::ofstream(jobFiles[1]) << ONE_CHIP;
  const Fd nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (int round = 0; round < 10; ++round) {
    ScratchDirectory directory;
    std::vector<pid_t> runs;
    for (int i = 0; i < 50; ++i) {
      const Fd job(open(jobFiles[i % 2].c_str(), O_RDONLY | O_CLOEXEC));
      runs.push_back(spawnProgram(directory.path(), job.get(), nowhere.get()));
    }
    for (const pid_t run : runs) EXPECT_EQ(exitCodeOf(run, 30s), 0);
    const std::string left = readFile(directory.path() / "qorv.bmp");
    EXPECT_TRUE(left == pictures[0] || left == pictures[1]) << "round " << round;
    EXPECT_THAT(temporariesIn(directory.path()), IsEmpty());
  }
}

// What a directory holds: each name with its type, and a file's bytes or a
// link's target.
std::map<std::string, std::string> contentsOf(const std::filesystem::path& directory) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const auto type = entry.symlink_status().type();
    std::string& content = contents[entry.path().filename()] = std::to_string(static_cast<int>(type)) + ":";
    if (type == std::filesystem::file_type::regular) content += readFile(entry.path());
    if (type == std::filesystem::file_type::symlink) content += std::filesystem::read_symlink(entry.path());
  }
  return contents;
}

std::string stopLine(int code) {
  char line[40];
  std::snprintf(line, sizeof line, "Runtime error %03d at 0000:0000.\n", code);
  return line;
}

// Anything but a regular file where an output goes stops the run with its
// code, and what stands there is left as it was. ENXIO is what opening a FIFO
// without a reader, or a socket, gives; a FIFO with a reader gets it too, so
// the outcome does not hang on the timing.
TEST(SnapshotRun, WhatStandsInThePlaceOfAnOutputStopsTheRunAndIsLeftAlone) {
  enum class Kind { DIRECTORY, LINK, FIFO, FIFO_WITH_READER, SOCKET };
  struct Case {
    const char* what;
    Kind kind;
    const char* name;
    std::vector<std::string> arguments;
    int code;
    const char* stopFollows;  // the end of what the run showed before the stop
  };
  const Case cases[] = {
      {"a directory", Kind::DIRECTORY, "qorv.bmp", {}, EISDIR, "continue\n"},
      {"a directory named for the program",
       Kind::DIRECTORY,
       "program.txt",
       {"--program=program.txt"},
       EISDIR,
       // Found before the first question.
       ""},
      {"a symbolic link, never followed", Kind::LINK, "qorv.bmp", {}, ELOOP, "continue\n"},
      {"a FIFO", Kind::FIFO, "qorv.bmp", {}, ENXIO, "continue\n"},
      {"a FIFO with a reader", Kind::FIFO_WITH_READER, "qorv.bmp", {}, ENXIO, "continue\n"},
      {"a socket", Kind::SOCKET, "qorv.bmp", {}, ENXIO, "continue\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory directory;
    const auto file = directory.path() / c.name;
    Fd reader;
    Fd socket;
    switch (c.kind) {
      case Kind::DIRECTORY: std::filesystem::create_directory(file); break;
      case Kind::LINK:
        std::ofstream(directory.path() / "precious.txt") << "keep me";
        std::filesystem::create_symlink("precious.txt", file);
        break;
      case Kind::FIFO:
      case Kind::FIFO_WITH_READER:
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        if (c.kind == Kind::FIFO_WITH_READER) reader.reset(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        break;
      case Kind::SOCKET: {
        socket.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        file.string().copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        break;
      }
    }
    const auto before = contentsOf(directory.path());
    const auto run = runProgram(directory.path(), TWO_CHIPS, {.arguments = c.arguments});
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_TRUE(run.output.ends_with(c.stopFollows + stopLine(c.code))) << run.output;
    // No qorv.bmp and no temporary beside it either.
    EXPECT_EQ(contentsOf(directory.path()), before);
    if (c.kind == Kind::FIFO_WITH_READER) {
      char byte = 0;
      EXPECT_EQ(read(reader.get(), &byte, 1), 0) << "the FIFO was never opened for writing";
    }
  }
}

TEST(SnapshotRun, AFileOrDirectoryThatMayNotBeWrittenStopsTheRun) {
  const auto account = support::unprivilegedAccount();
  if (!account) GTEST_SKIP() << "no account without root's rights may start the program here";
  // A read-only file in a directory the run may write, and no file in a
  // directory it may not write.
  for (const bool fileExists : {true, false}) {
    ScratchDirectory directory;
    const auto file = directory.path() / "qorv.bmp";
    ASSERT_EQ(chown(directory.path().c_str(), account->uid, account->gid), 0);
    if (fileExists) {
      std::ofstream(file) << "old";
      ASSERT_EQ(chown(file.c_str(), account->uid, account->gid), 0);
      chmod(file.c_str(), 0444);
    } else {
      chmod(directory.path().c_str(), 0555);
    }
    const auto run = runProgram(directory.path(), TWO_CHIPS, {.account = account});
    EXPECT_EQ(run.exitCode, EACCES) << fileExists;
    EXPECT_TRUE(run.output.ends_with("continue\nRuntime error 013 at 0000:0000.\n")) << run.output;
    EXPECT_EQ(std::filesystem::exists(file), fileExists);
    if (fileExists) {
      EXPECT_EQ(readFile(file), "old");
    }
  }
}

// Where no new file can take the old one's name, the old file is written
// in place, as it always was.
TEST(SnapshotRun, AFileInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  const auto account = support::unprivilegedAccount();
  if (!account) GTEST_SKIP() << "no account without root's rights may start the program here";
  struct Case {
    const char* what;
    mode_t directoryMode;
    bool runOwnsTheFileAndDirectory;
  };
  const Case cases[] = {
      {"a directory the run may not write", 0555, true},
      {"another user's file in a sticky directory", 01777, false},
  };
  for (const auto& c : cases) {
    if (!c.runOwnsTheFileAndDirectory && account->uid == geteuid()) continue;  // needs a file of another user
    ScratchDirectory directory;
    const auto file = directory.path() / "qorv.bmp";
    std::ofstream(file) << std::string(100000, 'x');
    chmod(file.c_str(), 0666);
    if (c.runOwnsTheFileAndDirectory) {
      ASSERT_EQ(chown(directory.path().c_str(), account->uid, account->gid), 0);
      ASSERT_EQ(chown(file.c_str(), account->uid, account->gid), 0);
    }
    chmod(directory.path().c_str(), c.directoryMode);
    const auto inode = inodeOf(file);
    EXPECT_EQ(runProgram(directory.path(), TWO_CHIPS, {.account = account}).exitCode, 0) << c.what;
    EXPECT_EQ(inodeOf(file), inode) << c.what;
    EXPECT_TRUE(readFile(file) == pictureOf(TWO_CHIPS)) << c.what;
    EXPECT_THAT(temporariesIn(directory.path()), IsEmpty()) << c.what;
  }
}

TEST(SnapshotRun, ABaseHoleFarAwayKeepsTheChipsOffTheSurface) {
  ScratchDirectory directory;
  const auto run = runProgram(directory.path(), AnswerScript(1, "1000 0").chip(10, 10, 1, 0).noError().enter(2));
  EXPECT_EQ(run.exitCode, 0);
  const Bitmap bitmap(readFile(directory.path() / "qorv.bmp"));
  ASSERT_TRUE(bitmap.valid());
  // Between the vertical axis and the text block only the chip could show.
  for (int y = 0; y < 455; ++y)
    for (int x = 30; x < 300; ++x) ASSERT_FALSE(bitmap.black(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace chipplan
