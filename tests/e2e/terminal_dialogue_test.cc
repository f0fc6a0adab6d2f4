// The real program with a person typing at a terminal: a mistyped answer is
// asked again with a line that says why, and the job then runs to its end
// as if it had been typed right the first time.
#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>
#include <string>
#include <vector>

#include "posix/console.h"
#include "support/dialogue_texts.h"
#include "support/posix_test_io.h"
#include "support/program_pane.h"
#include "support/run_program.h"
#include "support/terminal_session.h"
#include "support/tmux_server.h"
#include "support/typed_job.h"

namespace chipplan {
namespace {

using namespace support;
namespace fs = std::filesystem;

struct TypedRun {
  std::string screen;  // with plain line ends
  int exitCode = -1;
  bool pictureSaved = false;
};

// Types every line at once on a terminal that echoes nothing, so the
// screen holds just what the program wrote, in the order it wrote it.
TypedRun typeAhead(const std::string& lines) {
  const ScratchDirectory directory;
  TerminalSession session(directory.path(), {.lflagCleared = ECHO});
  session.type(lines);
  TypedRun run;
  run.screen = withPlainLineEnds(readToEnd(session.master()));
  run.exitCode = session.exitCode();
  run.pictureSaved = fs::exists(directory.path() / "qorv.bmp");
  return run;
}

// The two Enter presses at the end of the run.
const std::string FINAL_ENTERS = "\n\n";

TEST(TerminalDialogue, ARejectedAnswerIsAskedAgainAndTheJobRunsToItsEnd) {
  const TypedRun right = typeAhead(typedJob(FINAL_ENTERS));
  ASSERT_EQ(right.exitCode, 0) << right.screen;
  ASSERT_TRUE(right.screen.starts_with(CLEAR_AND_HOME)) << right.screen;
  // The corrected chip, key down, in the program.
  ASSERT_NE(right.screen.find("X+0080Y+0032SСУ2ПСПУС\nX+0013Y+0046V007RПСПУС\nX-0013Y-0046SСУ2ПСKHПУС\n"),
            std::string::npos)
      << right.screen;

  // One answer of each kind of line: the dialogue's own test asks every
  // question with every kind of mistake; a control key is the console's.
  const std::string zeros32(32, '0');
  const std::string zeros64(64, '0');
  struct Case {
    Question question;
    std::string rejected;
    std::string prompt;
    std::string line;
  };
  const Case cases[] = {
      {Question::COUNT, "abc", COUNT_PROMPT, INVALID_NUMBER_LINE},
      {Question::COUNT, "31", COUNT_PROMPT, acceptedValuesLine("от 0 до 30")},
      {Question::X, "20\x1b[D1", xPrompt(1), CONTROL_KEYS_LINE},
      // Leading zeros that take an item just past its limit: refused whole
      // wherever it would be cut, not read as a number and the rest.
      {Question::BASE_HOLE, zeros64 + "35 16", BASE_PROMPT, INVALID_NUMBER_LINE},
      {Question::X, zeros64.substr(1) + "100", xPrompt(1), INVALID_NUMBER_LINE},
      {Question::REVIEW, zeros32 + "1", REVIEW_QUESTION, INVALID_NUMBER_LINE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rejected + " at " + c.prompt);
    const TypedRun run = typeAhead(typedJob(c.question, c.rejected, FINAL_ENTERS));
    EXPECT_EQ(run.screen, askedAgain(right.screen, c.prompt, c.line));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.pictureSaved);
  }
}

// What the operator sees in a tmux pane, echo included: the transcript of
// the guide, with or without a line editor.
TEST(TerminalDialogue, TheOperatorSeesTheTypoAndWhyItWasAskedAgain) {
  const ScratchDirectory directory;
  const TmuxServer tmux(directory.path());
  if (!tmux.run({"-V"})) GTEST_SKIP() << "tmux is not available";
  ASSERT_TRUE(tmux.run({"new-session", "-d", "-s", "run", "-x", "100", "-y", "30", "-c", directory.path().string(),
                        "env", "LC_ALL=C.UTF-8", "TERM=xterm", CHIPPLAN_BINARY}));
  const std::pair<std::string, const char*> steps[] = {
      {COUNT_PROMPT, "1"},    {BASE_PROMPT, "10 10"},
      {xPrompt(1), "22,5"},   {xPrompt(1), "300"},
      {xPrompt(1), "60"},     {yPrompt(1), "200"},
      {CODE_PROMPT, "155"},   {KEY_PROMPT, "0"},
      {REVIEW_QUESTION, "0"}, {"press enter key to continue", ""},
      {SNAPSHOT_MESSAGE, ""},
  };
  const std::vector<std::string> capture = {"capture-pane", "-p", "-t", "run"};
  for (const auto& [prompt, answer] : steps) {
    // Nothing typed yet after the prompt: the question is asked now.
    const std::string row = withoutTrailingBlanks(prompt);
    tmux.waitFor(capture, [&](const std::string& screen) { return lastRow(screen) == row; });
#ifdef CHIPPLAN_LINE_EDITOR
    tmux.awaitEditor("run");
#endif
    if (*answer != '\0') tmux.run({"send-keys", "-t", "run", "-l", answer});
    tmux.run({"send-keys", "-t", "run", "Enter"});
  }
  // Only the pane's end: the exit codes are the pseudo-terminal tests'.
  const std::string dead = tmux.waitFor({"display-message", "-p", "-t", "run", "#{pane_dead}"},
                                        [](const std::string& s) { return s == "1\n"; });
  EXPECT_EQ(dead, "1\n");
  // From the top of the pane's history: the run's end has scrolled it.
  const std::string screen = tmux.run({"capture-pane", "-p", "-S", "-", "-t", "run"}).value_or("");
  EXPECT_TRUE(
      screen.starts_with("Введите количество микросхем : 1\n"
                         "Введите координаты базового отверстия Х Y : 10 10\n"
                         "Введите координаты микросхемы No1 по оси X : 22,5\n"
                         "Неверное число. Повторите ввод.\n"
                         "Введите координаты микросхемы No1 по оси X : 300\n"
                         "Допустимые значения: от 0 до 250.\n"
                         "Введите координаты микросхемы No1 по оси X : 60\n"
                         "Введите координаты микросхемы No1 по оси Y : 200\n"))
      << screen;
}

// The notes under the review table are broken between words to fit the
// window, where the terminal would cut a word in two.
TEST(TerminalDialogue, TheReviewNotesWrapAtWordsToTheWindowsWidth) {
  const ProgramPane pane(programCommand(), 70, 30);
  if (!pane.started()) GTEST_SKIP() << "tmux is not available";
  const std::pair<std::string, const char*> steps[] = {
      {COUNT_PROMPT, "1"}, {BASE_PROMPT, "10 10"}, {xPrompt(1), "5"},
      {yPrompt(1), "20"},  {CODE_PROMPT, "5"},     {KEY_PROMPT, "0"},
  };
  for (const auto& [prompt, answer] : steps) pane.answer(prompt, answer);
  EXPECT_TRUE(pane.showsRow(REVIEW_QUESTION));
  const std::string rows = pane.rows();
  EXPECT_NE(rows.find("\nВнимание: микросхема No1 левее базового отверстия: если она будет\n"
                      "последней, строка возврата уведет стол от отверстия.\n"),
            std::string::npos)
      << rows;
  pane.key("C-c");
}

// Without a line editor too: Ctrl-D on an empty line, or a hangup, ends the
// input, which at a terminal stops the run at any question.
TEST(TerminalDialogue, CtrlDOnAnEmptyLineOrAHangupInsideTheJobStopsIt) {
  for (const bool hangUp : {false, true}) {
    SCOPED_TRACE(hangUp ? "hangup" : "Ctrl-D");
    const ScratchDirectory directory;
    TerminalSession session(directory.path(), {.lflagCleared = ECHO, .ignoreHangup = true});
    readUntil(session.master(), COUNT_PROMPT);
    session.type(
        "1\n35 16\n4\x04"
        "0\n");
    EXPECT_NE(readUntil(session.master(), yPrompt(1)).find(yPrompt(1)), std::string::npos);
    if (hangUp)
      session.hangUp();
    else
      session.type("\x04");
    EXPECT_EQ(session.exitCode(), 100);
    EXPECT_FALSE(fs::exists(directory.path() / "qorv.bmp"));
  }
}

}  // namespace
}  // namespace chipplan
