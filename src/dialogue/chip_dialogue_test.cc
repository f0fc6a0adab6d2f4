/*
 * Runs the chip dialogue against scripted console input and checks the job it fills, the exact
 * text it writes and the code and reason of a stop. A test hands its typed answers to one fixture,
 * which chains a fake console, the reader over it and an empty job; chipDialogue then pulls the
 * answers through the reader in order. An answer missing from a script therefore shifts the later
 * ones to the wrong prompts. Scripted runs and runs marked interactive are checked apart, because
 * the table, its notes and the closing question differ between them.
 */
#include "dialogue/chip_dialogue.h"

#include <gtest/gtest.h>

#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/fake_console.h"

namespace chipplan {
namespace {

using support::AnswerScript;
using support::FakeConsole;
using support::stopCodeOf;
using support::stopOf;

using support::BASE_PROMPT;
using support::CODE_PROMPT;
using support::CORRECTION_PROMPT;
using support::COUNT_PROMPT;
using support::ERROR_QUESTION;
using support::KEY_PROMPT;
using support::TABLE_TOP;
using support::xPrompt;
using support::yPrompt;

// One run of the dialogue. The input is consumed as it is read, so a test builds a new Dialogue
// for each script and calls either run() or stop(), once.
struct Dialogue {
  explicit Dialogue(std::string input) : console(std::move(input)), reader(console) {}
  int run() {
    // A run that finishes without a stop gives 0, so tests assert 0 first and look at the job and
    // the output afterwards.
    return stopCodeOf([&] { chipDialogue(job, reader); });
  }
  // For tests that check the reason text as well as the code.
  FatalStop stop() {
    return stopOf([&] { chipDialogue(job, reader); });
  }
  // The reader keeps a reference to this console, so the console is declared first: it is built
  // before the reader and outlives it.
  FakeConsole console;
  ConsoleReader reader;
  PlacementJob job;
};

TEST(ChipDialogue, ShortDialogueWithRejectedAnswers) {
  // Answers in order: count 1, base hole 35 16, X 300 (refused) then 40, Y 30, code 12, key 2
  // (refused) then 0, and 0 for no error.
  Dialogue d("1\n35 16\n300\n40\n30\n12\n2\n0\n0\n");
  ASSERT_EQ(d.run(), 0);
  // A refused answer shows up just as its prompt written twice, here for X and for the key; no
  // message stands between the two.
  EXPECT_EQ(d.console.outputUtf8(), COUNT_PROMPT + BASE_PROMPT + xPrompt(1) + xPrompt(1) + yPrompt(1) + CODE_PROMPT +
                                        KEY_PROMPT + KEY_PROMPT + TABLE_TOP +
                                        "    1        40       30     12       ключ вверх\n" + ERROR_QUESTION);
  EXPECT_EQ(d.job.chipCount, 1);
  EXPECT_EQ(d.job.sites[0].x, 35);
  EXPECT_EQ(d.job.sites[0].y, 16);
  EXPECT_EQ(d.job.sites[1].x, 40);
  EXPECT_EQ(d.job.sites[1].y, 30);
  EXPECT_EQ(d.job.setups[1].typeCode, 12);
  EXPECT_EQ(d.job.setups[1].keyFlag, 0);
}

TEST(ChipDialogue, AtATerminalTheTableIsFollowedByWhatTheProgramWillGetWrong) {
  // Chip 1 at (20, 30), chip 2 at (3, 40); the base hole at (15, -5), then
  // corrected to (10, 35).
  Dialogue d(AnswerScript(2, "15 -5").chip(20, 30, 1, 0).chip(3, 40, 1, 0).correctBaseHole(10, 35).noError());
  d.console.setInteractive(true);
  ASSERT_EQ(d.run(), 0);
  // At a terminal the base hole has a row of its own, and chip 0 is asked
  // for by that name, its X and Y only.
  const auto table = [](const std::string& baseHole) {
    // The base hole's coordinates come in already padded to the column widths, since they are the
    // one part that changes between the two tables.
    return TABLE_TOP + "    0      " + baseHole +
           "   базовое отверстие\n"
           "    1        20       30      1       ключ вверх\n    2         3       40      1       ключ вверх\n\n";
  };
  // The comparison starts at the first table, leaving out the prompts before it. With the base
  // hole at (15, -5), its negative Y is noted, and chip 2 lies left of it as 3 < 15. At (10, 35)
  // the first note goes, chip 1 is now below as 30 < 35, and chip 2 is still left as 3 < 10.
  EXPECT_EQ(d.console.outputUtf8().substr(d.console.outputUtf8().find(TABLE_TOP)),
            table("  15       -5") + support::NEGATIVE_Y_NOTE + support::chipLeftNote(2) + support::REVIEW_QUESTION +
                CORRECTION_PROMPT + "Введите координаты базового отверстия по оси X : " +
                "Введите координаты базового отверстия по оси Y : " + table("  10       35") +
                support::chipBelowNote(1) + support::chipLeftNote(2) + support::REVIEW_QUESTION);
}

// The cassette is chosen by the rounded code.
TEST(ChipDialogue, AtATerminalATypeCodeWithAFractionIsNotedUnderTheTable) {
  Dialogue d(AnswerScript(2, "10 10").chip(20, 30, "12.5", 0).chip(30, 40, 7, 0).noError());
  d.console.setInteractive(true);
  ASSERT_EQ(d.run(), 0);
  const std::string out = d.console.outputUtf8();
  // Code 12.5 is shown rounded up, as 013. The search text runs from the last row through the note
  // to the question, so a further note for chip 2, whose code 7 is whole, would break the match.
  EXPECT_NE(out.find("ключ вверх\n\n" + support::fractionalCodeNote(1, "12.5", "013") + support::REVIEW_QUESTION),
            std::string::npos)
      << out;
}

TEST(ChipDialogue, AScriptedTableHasNoNotes) {
  // The chip at (20, 30) is both left of and below the base hole at (100, 100), a layout that does
  // bring notes at a terminal, so their absence here comes from the scripted input.
  Dialogue d(AnswerScript(1, "100 100").chip(20, 30, 1, 0).noError());
  ASSERT_EQ(d.run(), 0);
  EXPECT_TRUE(d.console.outputUtf8().ends_with("ключ вверх\n" + ERROR_QUESTION));
}

TEST(ChipDialogue, TableRowsAlignUnderTheirHeadings) {
  // Eleven equal chips, then a twelfth with a two-digit number and three-digit X and code, so the
  // narrow and the wide values must end in the same columns.
  Dialogue d("12\n0\n0\n" + [] {
    std::string chips;
    for (int k = 1; k <= 11; ++k) chips += "10\n20\n5\n0\n";
    return chips + "250\n0\n999\n1\n0\n";
  }());
  ASSERT_EQ(d.run(), 0);
  const std::string out = d.console.outputUtf8();
  EXPECT_NE(out.find("\n    1        10       20      5       ключ вверх\n"), std::string::npos);
  EXPECT_NE(out.find("\n   12       250        0    999       ключ вниз\n"), std::string::npos);
}

TEST(ChipDialogue, BoundsAreInclusiveAndExact) {
  struct Case {
    const char* answers;  // X, Y, code and key, with rejected ones in between
    double x, y, code, key;
    int prompts;  // prompts written for the chip, rejections included
  };
  // The second case refuses 250.01 and -0.01 for X, 999.5 for the code, and 0.5 and 2 for the key.
  // That makes 3 prompts for X, 1 for Y, 2 for the code and 3 for the key, 9 in all. It also shows
  // that -0 passes as 0 and 1e0 as key 1.
  const Case cases[] = {
      {"0\n250\n999\n1\n", 0, 250, 999, 1, 4},
      {"250.01\n-0.01\n-0\n250\n999.5\n12.4\n0.5\n2\n1e0\n", 0, 250, 12.4, 1, 9},
      {"12.3\n1.0\n998.5\n1.0\n", 12.3, 1, 998.5, 1, 4},
  };
  for (const auto& c : cases) {
    Dialogue d(std::string("1\n0 0\n") + c.answers + "0\n");
    ASSERT_EQ(d.run(), 0) << c.answers;
    EXPECT_EQ(d.job.sites[1].x, c.x) << c.answers;
    EXPECT_EQ(d.job.sites[1].y, c.y) << c.answers;
    EXPECT_EQ(d.job.setups[1].typeCode, c.code) << c.answers;
    EXPECT_EQ(d.job.setups[1].keyFlag, c.key) << c.answers;
    const std::string out = d.console.outputUtf8();
    // Values alone would not show which answers were refused. Counting prompts does: four for the
    // accepted answers and one more for each refusal.
    int prompts = 0;
    for (const std::string& prompt : {xPrompt(1), yPrompt(1), CODE_PROMPT, KEY_PROMPT})
      for (auto at = out.find(prompt); at != std::string::npos; at = out.find(prompt, at + 1)) ++prompts;
    EXPECT_EQ(prompts, c.prompts) << c.answers;
  }
}

TEST(ChipDialogue, BaseHoleIsUncheckedAndMaySpanTwoLines) {
  // X and Y are items of one request, and the reader skips line ends as blanks, so Y may follow
  // after an empty line without a second prompt. Neither -1e30 nor 5000 would pass as a chip's
  // coordinate.
  Dialogue d("0\n-1e30\n\n5000\n0\n");
  ASSERT_EQ(d.run(), 0);
  EXPECT_EQ(d.job.sites[0].x, -1e30);
  EXPECT_EQ(d.job.sites[0].y, 5000);
  EXPECT_EQ(d.console.outputUtf8(), COUNT_PROMPT + BASE_PROMPT + TABLE_TOP + ERROR_QUESTION);
}

TEST(ChipDialogue, EmptyLinesAreSkippedWithoutRepeatingThePrompt) {
  // The empty lines stand before the count, the base hole and the error answer. The reader passes
  // over them while looking for an item, so the dialogue does not see an answer to refuse.
  Dialogue d("\n\n0\n\n1 2\n\n0\n");
  ASSERT_EQ(d.run(), 0);
  EXPECT_EQ(d.console.outputUtf8(), COUNT_PROMPT + BASE_PROMPT + TABLE_TOP + ERROR_QUESTION);
}

TEST(ChipDialogue, CorrectionsReplaceAChipOrTheBaseHole) {
  // Answers 2 and -1 to the error question both mean "yes".
  Dialogue d(
      "2\n35 16\n"
      "1\n1\n1\n0\n"
      "2\n2\n2\n1\n"
      "2\n2\n300\n3\n4\n5\n1\n"  // chip 2 again; 300 is asked again
      "-1\n0\n7\n8\n9\n0\n"      // chip 0: the base hole, no table change
      "1\n30\n1\n1\n1\n1\n"      // chip 30: a slot no stage reads
      "0\n");
  ASSERT_EQ(d.run(), 0);
  EXPECT_EQ(d.job.sites[2].x, 3);
  EXPECT_EQ(d.job.sites[2].y, 4);
  EXPECT_EQ(d.job.setups[2].typeCode, 5);
  EXPECT_EQ(d.job.sites[0].x, 7);
  EXPECT_EQ(d.job.sites[0].y, 8);
  // In a scripted run chip 0 is asked for all four values, so its code is stored too; at a
  // terminal it is asked for X and Y alone.
  EXPECT_EQ(d.job.setups[0].typeCode, 9);
  // 30 is the highest index accepted. Correcting it fills the slot but leaves the chip count at 2.
  EXPECT_EQ(d.job.sites[30].x, 1);
  EXPECT_EQ(d.job.chipCount, 2);
  const std::string out = d.console.outputUtf8();
  EXPECT_NE(out.find(CORRECTION_PROMPT + xPrompt(2) + xPrompt(2) + yPrompt(2)), std::string::npos);
  EXPECT_NE(out.find(CORRECTION_PROMPT + xPrompt(0) + yPrompt(0) + CODE_PROMPT + KEY_PROMPT), std::string::npos);
  const std::string corrected = "    2         3        4      5       ключ вниз\n";
  // The prompt for chip 0 first appears after chip 2 was corrected, so this part holds just the
  // later tables, which must show chip 2's new row and not its old one.
  const std::string lastTables = out.substr(out.find(xPrompt(0)));
  EXPECT_EQ(lastTables.find("    2         2        2      2"), std::string::npos);
  EXPECT_NE(lastTables.find(corrected), std::string::npos);
}

// Only a correction typed at a terminal offers the values: each of its four
// answers starts as the text of the chip's current value.
TEST(ChipDialogue, ACorrectionAtATerminalStartsEachAnswerFromTheCurrentValue) {
  // The correction repeats X, code and key and changes Y from 40 to 45.
  const std::string job = AnswerScript(1, "10 10").chip("12.3", 40, 7, 1).correct(1, "12.3", 45, 7, 1).noError();
  Dialogue typed(job);
  typed.console.setInteractive(true);
  ASSERT_EQ(typed.run(), 0);
  // The list is compared whole, so it also shows that the first entry of the chip, the base hole
  // and the review question offered no starting text.
  EXPECT_EQ(typed.console.lineStarts(), (std::vector<std::string>{"12.3", "40", "7", "1"}));
  EXPECT_EQ(typed.job.sites[1].y, 45);

  Dialogue scripted(job);
  ASSERT_EQ(scripted.run(), 0);
  EXPECT_TRUE(scripted.console.lineStarts().empty());
}

// Each answer that stops the run, pinned here where it fails: the code, and
// the reason that the stop carries to standard error.
TEST(ChipDialogue, AFailedAnswerStopsWithItsCodeAndSaysWhichAnswerAndWhy) {
  std::string thirtyChips;
  for (int k = 1; k <= 30; ++k) thirtyChips += "1\n1\n1\n0\n";
  const struct {
    std::string input;
    int code;
    std::string reason;
    // Cases that leave this out get an empty text, which any output ends with.
    std::string outputEnd = {};
  } cases[] = {
      {"abc\n", 106, "input line 1: 'abc' is not a number (chip count)"},
      {"40000\n", 201, "input line 1: 40000 is outside -32768..32767 (chip count)"},
      {"1\n0 x\n", 106, "input line 2: 'x' is not a number (base hole)"},
      {"1\n\n0 1,5\n", 106, "input line 3: '1,5' is not a number (base hole)"},
      {"1\n0 0\n1\n1\n1e99\n", 106, "input line 5: '1e99' is not a number (chip 1, type code)"},
      {"1\n0 0\n1\n1\nab\x7f\xff" + std::string(30, 'x') + "\n", 106,
       "input line 5: 'ab\\x7f\\xffxxxxxxxxxxxxxxxxxxxx...' is not a number (chip 1, type code)"},
      {"1\n0 0\n" + std::string(63, '0') + "100\n", 106,
       "input line 3: '000000000000000000000000...' is longer than 64 characters (chip 1, X)"},
      // Chip 31 is asked once, then its first answer stops the run.
      {"31\n0 0\n" + thirtyChips + "5\n", 201, "input line 123: chip 31 is outside 0..30 (chip 31, X)",
       KEY_PROMPT + xPrompt(31)},
      {"1\n0 0\n1\n1\n1\n0\n1\n31\n5\n", 201, "input line 9: chip 31 is outside 0..30 (chip 31, X)"},
      {"0\n0 0\n1\n-1\n5\n", 201, "input line 5: chip -1 is outside 0..30 (chip -1, X)"},
      // A bad index wins over a bad item.
      {"1\n0 0\n1\n1\n1\n0\n1\n-1\nabc\n", 201, "input line 9: chip -1 is outside 0..30 (chip -1, X)"},
      {"1\n0 0\n1\n1\n1\n0\n99999\n", 201, "input line 7: 99999 is outside -32768..32767 (error question)"},
      {"3\n0 0\n1\n1\n1\n0\n2\n2\n1\n0\n3\n3\n", 100, "input ended before the job was complete (chip 3, type code)"},
  };
  for (const auto& c : cases) {
    Dialogue d(c.input);
    const FatalStop stop = d.stop();
    EXPECT_EQ(stop.code, c.code) << c.input;
    EXPECT_EQ(stop.reason, c.reason) << c.input;
    EXPECT_TRUE(d.console.outputUtf8().ends_with(c.outputEnd)) << c.input;
  }
}

TEST(ChipDialogue, InputEndingInsideTheJobsDataStopsTheRun) {
  const std::string oneChip = "1\n35 16\n40\n30\n12\n0\n";
  std::string thirtyOne = "31\n0 0\n";
  for (int k = 1; k <= 30; ++k) thirtyOne += "1\n1\n1\n0\n";
  // Pairs of input and the prompt that must be the last thing written. Ended input stops inside
  // the read itself, before the chip index is checked, so chip 31 gives 100 here but 201 once an
  // answer follows. An invalid number is reported last, when its request finishes.
  const std::pair<std::string, std::string> cases[] = {
      {"", COUNT_PROMPT},
      {"1\n", BASE_PROMPT},
      {"1\n35\n", BASE_PROMPT},
      {"1\n35 16\n40\n", yPrompt(1)},
      {"1\n35 16\n300\n", xPrompt(1) + xPrompt(1)},
      {"1\n35 16\n40\n30\n", CODE_PROMPT},
      {"1\n35 16\n40\n30\n12\n2\n", KEY_PROMPT + KEY_PROMPT},
      {thirtyOne, xPrompt(31)},  // before the answer that would be a range stop
      {oneChip + "1\n", CORRECTION_PROMPT},
      {oneChip + "1\n31\n", xPrompt(31)},
      {oneChip + "1\n1\n45\n50\n7\n", KEY_PROMPT},
  };
  for (const auto& [input, lastPrompt] : cases) {
    Dialogue d(input);
    EXPECT_EQ(d.run(), 100) << input;
    EXPECT_TRUE(d.console.outputUtf8().ends_with(lastPrompt)) << input;
  }
}

TEST(ChipDialogue, InputEndingAtTheErrorQuestionMeansNoError) {
  // Also after a correction: the table is shown once more, then the end.
  for (const char* corrections : {"", "1\n1\n45\n50\n7\n1\n"}) {
    // Without a correction the input ends right after the chip's key. With one, it ends after the
    // new key, so the question left unanswered is the second.
    Dialogue d(std::string("1\n35 16\n40\n30\n12\n0\n") + corrections);
    ASSERT_EQ(d.run(), 0) << corrections;
    EXPECT_TRUE(d.console.outputUtf8().ends_with(ERROR_QUESTION)) << corrections;
    EXPECT_EQ(d.job.chipCount, 1);
    // The empty script leaves X at 40; the other one corrects it to 45.
    EXPECT_EQ(d.job.sites[1].x, *corrections == '\0' ? 40 : 45);
  }
}

TEST(ChipDialogue, NoChipsForACountOfZeroOrBelow) {
  // -32768 is the lowest count that fits in 16 bits, so it passes the range check and simply gives
  // no chips.
  for (const char* count : {"0\n", "-5\n", "-32768\n"}) {
    Dialogue d(std::string(count) + "1 1\n0\n");
    ASSERT_EQ(d.run(), 0) << count;
    // The base hole is still asked for, and the table is its heading alone.
    EXPECT_EQ(d.console.outputUtf8(), COUNT_PROMPT + BASE_PROMPT + TABLE_TOP + ERROR_QUESTION);
  }
}

}  // namespace
}  // namespace chipplan
