// The real program at a terminal that a person types at: the line editor's
// keys, its history, corrections that start from the current values, the
// interrupt key and a resize in the middle of a line.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/dialogue_texts.h"
#include "support/posix_test_io.h"
#include "support/program_pane.h"
#include "support/run_program.h"
#include "support/terminal_session.h"
#include "support/tmux_server.h"
#include "text/cp866.h"
#include "text/terminal_charset.h"

namespace chipplan {
namespace {

using namespace support;
namespace fs = std::filesystem;

#ifndef CHIPPLAN_LINE_EDITOR
#define SKIP_WITHOUT_EDITOR() GTEST_SKIP() << "built without libedit"
#else
#define SKIP_WITHOUT_EDITOR() static_cast<void>(0)
#endif

struct Answer {
  std::string prompt;
  std::string keys;
};

struct EditedRun {
  std::string screen;  // every byte the terminal was sent
  int exitCode = -1;
};

// Types each answer's keys once the editor reads the line after its prompt.
EditedRun typeAnswers(const std::vector<Answer>& answers, const TerminalOptions& options = {}) {
  const ScratchDirectory directory;
  TerminalSession session(directory.path(), options);
  EditedRun run;
  for (const Answer& answer : answers) {
    run.screen += session.awaitEditor(answer.prompt);
    session.type(answer.keys);
  }
  run.screen += readToEnd(session.master());
  run.exitCode = session.exitCode();
  return run;
}

// One chip whose X is typed with `xKeys`; the answers before it are there
// for Up to recall.
std::vector<Answer> oneChip(const std::string& xKeys) {
  return {{COUNT_PROMPT, "1\r"},    {BASE_PROMPT, "10 10\r"}, {xPrompt(1), xKeys},
          {yPrompt(1), "20\r"},     {CODE_PROMPT, "5\r"},     {KEY_PROMPT, "0\r"},
          {REVIEW_QUESTION, "0\r"}, {"continue", "\r"},       {"enjoy", "\r"}};
}

std::string rowWithX(const std::string& x) {
  return "    1" + std::string(10 - x.size(), ' ') + x + "       20      5       ключ вверх\r\n";
}

TEST(LineEditing, KeysEditTheLineAsInAShell) {
  SKIP_WITHOUT_EDITOR();
  struct Case {
    const char* name;
    std::string keys;
    const char* x;
  };
  const Case cases[] = {
      {"Left then a digit", "20\x1b[D1\r", "210"},
      {"Home then a digit", "5\x1b[H3\r", "35"},
      {"Home as the keypad sends it", "5\x1bOH3\r", "35"},
      {"Ctrl-A, Ctrl-E",
       "12\x01\x05"
       "5\r",
       "125"},
      {"Backspace",
       "215\x7f"
       "0\r",
       "210"},
      {"Delete", "2150\x1b[D\x1b[D\x1b[3~\r", "210"},
      {"Ctrl-U drops what is before the cursor",
       "99\x15"
       "42\r",
       "42"},
      {"Ctrl-W drops a word",
       "77 99\x17\x17"
       "4\r",
       "4"},
      {"Up recalls the answers before", "\x1b[A\x1b[A\r", "1"},
      {"Down goes back to the new line",
       "\x1b[A\x1b[B"
       "8\r",
       "8"},
      {"Ctrl-D deletes the character under the cursor, and at the end rings the bell",
       "2150\x1b[D\x1b[D\x04\x1b[F\x04\r", "210"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EditedRun run = typeAnswers(oneChip(c.keys));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.screen.find(rowWithX(c.x)), std::string::npos) << run.screen;
  }
}

// Chip 1 entered as (12.3, 40), code 7, key down, then corrected.
std::vector<Answer> correctedChip(const std::string& yKeys) {
  const std::string correction = REVIEW_QUESTION + "\r\n" + CORRECTION_PROMPT;
  return {{COUNT_PROMPT, "1\r"},    {BASE_PROMPT, "10 10\r"}, {xPrompt(1), "12.3\r"},   {yPrompt(1), "40\r"},
          {CODE_PROMPT, "7\r"},     {KEY_PROMPT, "1\r"},      {REVIEW_QUESTION, "1\r"}, {CORRECTION_PROMPT, "1\r"},
          {xPrompt(1), "\r"},       {yPrompt(1), yKeys},      {CODE_PROMPT, "\r"},      {KEY_PROMPT, "\r"},
          {REVIEW_QUESTION, "0\r"}, {"continue", "\r"},       {"enjoy", "\r"}};
}

TEST(LineEditing, ACorrectionStartsFromTheCurrentValues) {
  SKIP_WITHOUT_EDITOR();
  const std::string before = "    1        12       40      7       ключ вниз\r\n";
  const EditedRun kept = typeAnswers(correctedChip("\r"));
  EXPECT_EQ(kept.exitCode, 0);
  EXPECT_EQ(countOf(kept.screen, before), 2) << kept.screen;

  const EditedRun edited =
      typeAnswers(correctedChip("\x15"
                                "45\r"));
  EXPECT_EQ(edited.exitCode, 0);
  EXPECT_EQ(countOf(edited.screen, before), 1) << edited.screen;
  EXPECT_NE(edited.screen.find("    1        12       45      7       ключ вниз\r\n"), std::string::npos)
      << edited.screen;
}

using PaneRun = ProgramPane;

const std::vector<std::string> PROGRAM = programCommand();

TEST(LineEditing, TheOperatorSeesAtMost126CharactersAndACorrectionsCurrentValues) {
  SKIP_WITHOUT_EDITOR();
  const PaneRun pane(PROGRAM);
  if (!pane.started()) GTEST_SKIP() << "tmux is not available";
  pane.answer(COUNT_PROMPT, "1");
  pane.answer(BASE_PROMPT, "10 10");
  EXPECT_TRUE(pane.showsRow(xPrompt(1)));
  pane.type(std::string(130, '0'));
  EXPECT_TRUE(pane.showsRow(xPrompt(1) + std::string(126, '0')));
  pane.enter();
  // Far past a real's 64 characters: asked again, not read as 0.
  pane.answer(xPrompt(1), "0");
  EXPECT_EQ(countOf(pane.screen(), INVALID_NUMBER_LINE), 1);
  pane.answer(yPrompt(1), "12.3");
  pane.answer(CODE_PROMPT, "7");
  pane.answer(KEY_PROMPT, "1");
  pane.answer(REVIEW_QUESTION, "1");
  pane.answer(CORRECTION_PROMPT, "1");
  for (const std::string& row : {xPrompt(1) + "0", yPrompt(1) + "12.3", CODE_PROMPT + "7", KEY_PROMPT + "1"}) {
    EXPECT_TRUE(pane.showsRow(row)) << row;
    pane.enter();
  }
  EXPECT_TRUE(pane.showsRow(REVIEW_QUESTION));
  EXPECT_EQ(countOf(pane.screen(), "    1         0       12      7       ключ вниз\n"), 2);
}

// Standard output into tee, which shows it on the same terminal: the
// editor's line is drawn over tee's copy of the prompt, and the log holds
// what the console wrote, in UTF-8.
TEST(LineEditing, IntoTeeEachPromptShowsOnceAndTheLogIsReadable) {
  SKIP_WITHOUT_EDITOR();
  std::vector<std::string> command = PROGRAM;
  command.back() = std::string(CHIPPLAN_BINARY) + " --charset=utf-8 | tee log.txt";
  command.insert(command.end() - 1, {"sh", "-c"});
  const PaneRun pane(command);
  if (!pane.started()) GTEST_SKIP() << "tmux is not available";
  pane.answer(COUNT_PROMPT, "1");
  pane.answer(BASE_PROMPT, "10 10");
  pane.answer(xPrompt(1), "2\x1b[D1");
  EXPECT_TRUE(pane.showsRow(yPrompt(1)));
  EXPECT_TRUE(pane.screen().starts_with(COUNT_PROMPT + "1\n" + BASE_PROMPT + "10 10\n" + xPrompt(1) + "12\n"))
      << pane.screen();
  EXPECT_TRUE(readFile(pane.directory() / "log.txt").starts_with(COUNT_PROMPT + BASE_PROMPT + xPrompt(1)));
  EXPECT_EQ(countOf(pane.screen(), "stdout is a pipe"), 0);
}

// Without --charset the log is the table's code page: the terminal is told
// once, on standard error, how to get a readable one. The log's bytes stay.
TEST(LineEditing, IntoTeeWithoutACharsetTheRunSaysHowToGetAReadableLog) {
  SKIP_WITHOUT_EDITOR();
  std::vector<std::string> command = PROGRAM;
  command.back() = std::string(CHIPPLAN_BINARY) + " | tee log.txt";
  command.insert(command.end() - 1, {"sh", "-c"});
  const PaneRun pane(command);
  if (!pane.started()) GTEST_SKIP() << "tmux is not available";
  pane.answer(COUNT_PROMPT, "1");
  EXPECT_TRUE(pane.showsRow(BASE_PROMPT));
  EXPECT_TRUE(pane.screen().starts_with(
      "chipplan: stdout is a pipe: code page 866; --charset=utf-8 for a readable log\n" + COUNT_PROMPT + "1\n"))
      << pane.screen();
  EXPECT_EQ(countOf(pane.screen(), "stdout is a pipe"), 1);
  EXPECT_TRUE(readFile(pane.directory() / "log.txt").starts_with(utf8ToCp866(COUNT_PROMPT + BASE_PROMPT)));
}

// An editrc that would make every key a vi command changes nothing, and
// the home directory holds nothing new after the run.
TEST(LineEditing, TheHomeDirectoryIsNeitherReadNorWritten) {
  SKIP_WITHOUT_EDITOR();
  const ScratchDirectory home;
  const fs::path editrc = home.path() / ".editrc";
  std::ofstream(editrc) << "bind -v\n";
  const EditedRun run = typeAnswers(
      oneChip("20\x1b[D1\r"),
      {.environment = {"LC_ALL=C.UTF-8", "TERM=xterm", "HOME=" + home.path().string(), "EDITRC=" + editrc.string()}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find(rowWithX("210")), std::string::npos) << run.screen;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(home.path())) files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<fs::path>{".editrc"});
}

// The editor draws in the set the console writes in, also one that the
// terminal's locale does not name, and takes the keys typed in it.
TEST(LineEditing, TheLineIsDrawnInTheCharsetAskedFor) {
  SKIP_WITHOUT_EDITOR();
  const ScratchDirectory directory;
  TerminalSession session(directory.path(), {.arguments = {"--charset=koi8-r"}});
  const auto koi8 = [](const std::string& utf8) { return cp866ToTerminal(utf8ToCp866(utf8), TerminalCharset::KOI8_R); };
  // The editor's prompt may come in the same read as the console's.
  std::string shown = session.awaitEditor(koi8(COUNT_PROMPT));
  session.type("1\r");
  shown += session.awaitEditor(koi8(BASE_PROMPT));
  EXPECT_NE(shown.find("\r" + koi8(COUNT_PROMPT)), std::string::npos);
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(LineEditing, CtrlCInTheMiddleOfALineShowsItAndGivesTheTerminalBack) {
  SKIP_WITHOUT_EDITOR();
  const ScratchDirectory directory;
  TerminalSession session(directory.path());
  session.awaitEditor(COUNT_PROMPT);
  session.type("1\r");
  session.awaitEditor(BASE_PROMPT);
  session.type("12 1\x1b[D");
  session.type("\x03");
  const std::string tail = readToEnd(session.master());
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_TRUE(tail.ends_with("^C\r\n")) << tail;
  EXPECT_EQ(countOf(tail, "^C"), 1);
  termios after{};
  tcgetattr(session.master(), &after);
  EXPECT_TRUE(sameSettings(session.settingsAtStart(), after));
}

TEST(LineEditing, AResizeRedrawsTheLineAndEditingGoesOn) {
  SKIP_WITHOUT_EDITOR();
  const ScratchDirectory directory;
  TerminalSession session(directory.path());
  session.awaitEditor(COUNT_PROMPT);
  session.type("3");
  readUntil(session.master(), "3");
  const winsize size{.ws_row = 24, .ws_col = 40, .ws_xpixel = 0, .ws_ypixel = 0};
  ioctl(session.master(), TIOCSWINSZ, &size);
  EXPECT_NE(readUntil(session.master(), COUNT_PROMPT + "3").find("\r\x1b[J" + COUNT_PROMPT + "3"), std::string::npos);
  session.type(
      "\x1b[D"
      "1\r");
  // 13 chips: the first chip's prompt follows the base hole's.
  session.awaitEditor(BASE_PROMPT);
  session.type("10 10\r");
  EXPECT_NE(readUntil(session.master(), xPrompt(1)).find(xPrompt(1)), std::string::npos);
}

const std::string BASE_HOLE_X = "Введите координаты базового отверстия по оси X : ";
const std::string BASE_HOLE_Y = "Введите координаты базового отверстия по оси Y : ";

// What a person types that a script never does: the base hole as X,Y and
// more on a line than was asked; chip 0 of the review is the base hole by
// name, and a refused correction starts again from the value before it.
TEST(LineEditing, TheBaseHoleIsNamedAndARefusedCorrectionStartsFromTheValueBefore) {
  SKIP_WITHOUT_EDITOR();
  const PaneRun pane(PROGRAM);
  if (!pane.started()) GTEST_SKIP() << "tmux is not available";
  pane.answer(COUNT_PROMPT, "1");
  pane.answer(BASE_PROMPT, "10,10");
  pane.answer(xPrompt(1), "100 80 7 0");
  pane.answer(yPrompt(1), "20");
  pane.answer(CODE_PROMPT, "5");
  pane.answer(KEY_PROMPT, "0");
  EXPECT_TRUE(pane.showsRow(REVIEW_QUESTION));
  EXPECT_NE(pane.screen().find(BASE_PROMPT + "10,10\nбазовое отверстие: X 10, Y 10\n" + xPrompt(1) +
                               "100 80 7 0\nОстаток строки не учтен: 80 7 0\n" + yPrompt(1)),
            std::string::npos)
      << pane.screen();
  EXPECT_NE(pane.screen().find("\n    0        10       10   базовое отверстие\n"), std::string::npos) << pane.screen();
  pane.answer(REVIEW_QUESTION, "1");
  pane.answer(CORRECTION_PROMPT, "5");
  EXPECT_TRUE(pane.showsRow(CORRECTION_PROMPT));
  EXPECT_NE(pane.screen().find("Допустимые значения: от 0 до 1; 0 - базовое отверстие.\n"), std::string::npos);
  pane.type("0");
  pane.enter();
  EXPECT_TRUE(pane.showsRow(BASE_HOLE_X + "10"));
  pane.key("C-u");
  pane.type("300");
  pane.enter();
  // Refused: asked again from 10, not from the 300 typed.
  EXPECT_TRUE(pane.showsRow(BASE_HOLE_X + "10"));
  EXPECT_NE(pane.screen().find(BASE_HOLE_X + "300\nДопустимые значения: от 0 до 250.\n"), std::string::npos);
  pane.enter();
  EXPECT_TRUE(pane.showsRow(BASE_HOLE_Y + "10"));
  pane.key("C-u");
  pane.type("20");
  pane.enter();
  // No type code or key for the base hole: the review comes back at once.
  EXPECT_TRUE(pane.showsRow(REVIEW_QUESTION));
  EXPECT_NE(pane.screen().find(BASE_HOLE_Y + "20\n\n"), std::string::npos) << pane.screen();
  EXPECT_NE(pane.screen().find("\n    0        10       20   базовое отверстие\n"), std::string::npos);
  EXPECT_EQ(countOf(pane.screen(), CODE_PROMPT), 1);
  pane.key("C-c");
}

// The base hole's X alone on a line: its Y is asked for by name.
TEST(LineEditing, TheBaseHolesXAloneAsksForItsY) {
  SKIP_WITHOUT_EDITOR();
  const PaneRun pane(PROGRAM);
  if (!pane.started()) GTEST_SKIP() << "tmux is not available";
  pane.answer(COUNT_PROMPT, "1");
  pane.answer(BASE_PROMPT, "10");
  pane.answer("Введите координату Y базового отверстия : ", "12");
  EXPECT_TRUE(pane.showsRow(xPrompt(1)));
  pane.key("C-c");
}

// A review of 30 chips in a terminal of 80 x 24: several chips a row, so
// the title, the header, every chip and the question all stay in view.
TEST(LineEditing, AThirtyChipReviewFitsEightyByTwentyFour) {
  SKIP_WITHOUT_EDITOR();
  std::vector<std::string> command = PROGRAM;
  command.back() = std::string(CHIPPLAN_BINARY) + " --save-job=job.csv < " + CHIPPLAN_SOURCE_DIR +
                   "/bench/thirty-chips.txt > /dev/null && exec " + CHIPPLAN_BINARY + " --job=job.csv";
  command.insert(command.end() - 1, {"sh", "-c"});
  const PaneRun pane(command, 80, 24);
  if (!pane.started()) GTEST_SKIP() << "tmux is not available";
  EXPECT_TRUE(pane.showsRow(REVIEW_QUESTION));
  const std::string rows = pane.rows();
  EXPECT_NE(rows.find("Параметры установки микросхем"), std::string::npos) << rows;
  EXPECT_NE(rows.find(" №    X    Y  код ключ"), std::string::npos) << rows;
  EXPECT_NE(rows.find("базовое отверстие"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n 1 "), std::string::npos) << rows;
  EXPECT_NE(rows.find("   30 "), std::string::npos) << rows;
  pane.key("C-c");
}

// Ctrl-D on an empty line ends the input, and at a terminal that leaves the
// run at any question, the error question too: stop 100, nothing written.
TEST(LineEditing, CtrlDOnAnEmptyLineLeavesTheRunAtAnyQuestion) {
  SKIP_WITHOUT_EDITOR();
  const std::vector<Answer> chip = oneChip("12\r");
  for (const std::size_t answered : {std::size_t{0}, std::size_t{2}, std::size_t{6}}) {
    SCOPED_TRACE(chip[answered].prompt);
    std::vector<Answer> answers(chip.begin(), chip.begin() + static_cast<std::ptrdiff_t>(answered));
    answers.push_back({chip[answered].prompt, "\x04"});
    const ScratchDirectory directory;
    TerminalSession session(directory.path(), {.arguments = {"--save-job=job.csv"}});
    std::string screen;
    for (const Answer& answer : answers) {
      screen += session.awaitEditor(answer.prompt);
      session.type(answer.keys);
    }
    screen += readToEnd(session.master());
    EXPECT_EQ(session.exitCode(), 100);
    // The stop's line on a row of its own, right below the prompt.
    std::erase(screen, '\r');
    EXPECT_NE(screen.find(chip[answered].prompt + "\nRuntime error 100 at 0000:0000."), std::string::npos) << screen;
    EXPECT_TRUE(fs::is_empty(directory.path())) << screen;
  }
}

// After su to another user the terminal is still the first user's, and the
// editor cannot draw on it: the run says why once and goes on without it.
TEST(LineEditing, OnAnotherUsersTerminalTheRunSaysOnceWhyItDoesNotEdit) {
  SKIP_WITHOUT_EDITOR();
  const std::optional<Account> other = unprivilegedAccount();
  if (geteuid() != 0 || !other) GTEST_SKIP() << "needs root, to type at its terminal as another user";
  const ScratchDirectory directory;
  fs::permissions(directory.path(), fs::perms::all);
  TerminalSession session(directory.path(), {.account = other});
  // Typed once the prompt is written again, so that the echo follows it.
  std::string screen = readUntil(session.master(), "line editing)\r\n" + COUNT_PROMPT);
  session.type("1\n");
  screen += readUntil(session.master(), BASE_PROMPT);
  session.type("10 10\n");
  screen += readUntil(session.master(), xPrompt(1));
  screen = withPlainLineEnds(screen);
  EXPECT_NE(screen.find(COUNT_PROMPT + "\nchipplan: line editing is off: cannot write to the terminal /dev/pts/"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find(": Permission denied (it belongs to another user, as after su; log in as this user for line "
                        "editing)\n" +
                        COUNT_PROMPT + "1\n" + BASE_PROMPT + "10 10\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(countOf(screen, "line editing is off"), 1);
}

// Stopped with Ctrl-Z at a shell and brought back with fg: the prompt and
// the line typed so far are drawn again below the shell's lines, and the
// line goes on from where it was.
TEST(LineEditing, AfterCtrlZAndFgThePromptAndTheLineAreDrawnAgain) {
  SKIP_WITHOUT_EDITOR();
  const PaneRun pane({"env", "-i", "PATH=/usr/bin:/bin", "TERM=xterm", "LC_ALL=C.UTF-8", "PS1=$ ", "bash", "--norc",
                      "--noprofile", "-i"});
  if (!pane.started()) GTEST_SKIP() << "tmux is not available";
  EXPECT_TRUE(pane.showsRow("$"));
  pane.type(CHIPPLAN_BINARY);
  pane.enter();
  EXPECT_TRUE(pane.showsRow(COUNT_PROMPT));
  pane.type("1");
  EXPECT_TRUE(pane.showsRow(COUNT_PROMPT + "1"));
  pane.key("C-z");
  EXPECT_TRUE(pane.showsRow("$"));
  pane.type("fg");
  pane.enter();
  EXPECT_TRUE(pane.showsRow(COUNT_PROMPT + "1"));
  const std::string shown = pane.screen();
  EXPECT_NE(shown.find("$ fg\n" + std::string(CHIPPLAN_BINARY) + "\n" + COUNT_PROMPT + "1\n"), std::string::npos)
      << shown;
  pane.type("2");
  pane.enter();
  // Twelve chips: the base hole is asked next, not the count again.
  EXPECT_TRUE(pane.showsRow(BASE_PROMPT));
  EXPECT_EQ(countOf(pane.screen(), COUNT_PROMPT + "12\n"), 1);
  pane.key("C-c");
}

}  // namespace
}  // namespace chipplan
