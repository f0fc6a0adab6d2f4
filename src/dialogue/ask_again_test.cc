// The chip dialogue as a person at a terminal gets it.
#include "dialogue/ask_again.h"

#include <gtest/gtest.h>

#include "dialogue/chip_dialogue.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/fake_console.h"
#include "support/typed_job.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::acceptedValuesLine;
using support::AnswerScript;
using support::askedAgain;
using support::BASE_PROMPT;
using support::CODE_PROMPT;
using support::CORRECTION_PROMPT;
using support::COUNT_PROMPT;
using support::FakeConsole;
using support::INVALID_NUMBER_LINE;
using support::KEY_PROMPT;
using support::Question;
using support::REVIEW_QUESTION;
using support::stopCodeOf;
using support::typedJob;
using support::xPrompt;
using support::yPrompt;

// Types answers into the chip dialogue through a fake console marked as interactive, then checks
// the text shown, the job filled in and the stop code. One object serves one run: the reader is
// built on the console, so the console has to be declared first, and run() gives 0 when the
// dialogue reaches its end without a stop. The tests compare runs containing a mistake with a
// faultless one, then try the outermost accepted values and input that ends too soon.
struct TypedDialogue {
  explicit TypedDialogue(std::string input) : console(std::move(input)), reader(console) {
    console.setInteractive(true);
  }
  int run() {
    return stopCodeOf([&] { chipDialogue(job, reader); });
  }
  FakeConsole console;
  ConsoleReader reader;
  PlacementJob job;
};

TEST(AskAgain, ARejectedAnswerIsAskedAgainWithItsLineAndTheJobGoesOn) {
  TypedDialogue right(typedJob());
  ASSERT_EQ(right.run(), 0);
  const std::string shown = right.console.outputUtf8();

  const std::string invalid = INVALID_NUMBER_LINE;
  const std::string coordinates = acceptedValuesLine("от 0 до 250");
  const std::string zeroOrOne = acceptedValuesLine("0 или 1");
  struct Case {
    Question question;
    const char* rejected;  // the whole line typed
    std::string prompt;
    std::string line;
  };
  const Case cases[] = {
      {Question::COUNT, "abc", COUNT_PROMPT, invalid},
      {Question::COUNT, "22,5", COUNT_PROMPT, invalid},
      {Question::COUNT, "1.0", COUNT_PROMPT, invalid},
      {Question::COUNT, "31", COUNT_PROMPT, acceptedValuesLine("от 0 до 30")},
      {Question::COUNT, "-1 1", COUNT_PROMPT, acceptedValuesLine("от 0 до 30")},  // the 1 after it is dropped
      {Question::COUNT, "40000", COUNT_PROMPT, acceptedValuesLine("от 0 до 30")},
      {Question::COUNT, "99999999999", COUNT_PROMPT, invalid},
      {Question::BASE_HOLE, "40000 16", BASE_PROMPT, acceptedValuesLine("от -30000 до 30000")},
      {Question::BASE_HOLE, "35 -30000.5", BASE_PROMPT, acceptedValuesLine("от -30000 до 30000")},
      {Question::BASE_HOLE, "35 x", BASE_PROMPT, invalid},
      {Question::X, "abc", xPrompt(1), invalid},
      {Question::X, "22,5", xPrompt(1), invalid},
      {Question::X, "1e99", xPrompt(1), invalid},
      {Question::X, "300", xPrompt(1), coordinates},
      {Question::X, "-0.01 40", xPrompt(1), coordinates},
      {Question::Y, "250.01", yPrompt(1), coordinates},
      {Question::CODE, "1000", CODE_PROMPT, acceptedValuesLine("от 0 до 999")},
      {Question::KEY, "2", KEY_PROMPT, zeroOrOne},
      {Question::KEY, "0.5", KEY_PROMPT, zeroOrOne},
      {Question::REVIEW, "abc", REVIEW_QUESTION, invalid},
      {Question::REVIEW, "22,5", REVIEW_QUESTION, invalid},
      {Question::REVIEW, "2", REVIEW_QUESTION, zeroOrOne},
      {Question::REVIEW, "-1", REVIEW_QUESTION, zeroOrOne},
      {Question::REVIEW, "40000", REVIEW_QUESTION, zeroOrOne},
      {Question::CHIP_NUMBER, "2", CORRECTION_PROMPT, acceptedValuesLine("от 0 до 1; 0 - базовое отверстие")},
      {Question::CHIP_NUMBER, "-1", CORRECTION_PROMPT, acceptedValuesLine("от 0 до 1; 0 - базовое отверстие")},
      {Question::CHIP_NUMBER, "31", CORRECTION_PROMPT, acceptedValuesLine("от 0 до 1; 0 - базовое отверстие")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rejected) + " at " + c.prompt);
    TypedDialogue d(typedJob(c.question, c.rejected));
    ASSERT_EQ(d.run(), 0);
    // The job is the one typed without the mistake.
    EXPECT_EQ(d.console.output(), utf8ToCp866(askedAgain(shown, c.prompt, c.line)));
    EXPECT_EQ(d.job.chipCount, 1);
    EXPECT_EQ(d.job.sites[0].x, 35);
    EXPECT_EQ(d.job.sites[0].y, 16);
    EXPECT_EQ(d.job.sites[1].x, 45);
    EXPECT_EQ(d.job.setups[1].keyFlag, 1);
  }
}

// The ways a person types an answer that a script never meets: the base
// hole as "X,Y" or its Y on a line of its own, and more than was asked.
TEST(AskAgain, WhatIsTakenOfALineIsSaid) {
  const std::string pairTaken = "базовое отверстие: X 35, Y 16\n";
  const std::string secondPrompt = "Введите координату Y базового отверстия : ";
  const std::string restOf = "Остаток строки не учтен: ";
  struct Case {
    const char* name;
    std::string input;
    std::string shown;  // right after the base hole's prompt
  };
  const Case cases[] = {
      {"X,Y", "1\n35,16\n40\n30\n12\n0\n0\n", pairTaken + xPrompt(1)},
      {"X alone, then Y", "1\n35\n16\n40\n30\n12\n0\n0\n", secondPrompt + xPrompt(1)},
      {"more than asked", "1\n35 16 7 0\n40\n30\n12\n0\n0\n", restOf + "7 0\n" + xPrompt(1)},
      {"two commas", "1\n35,16,1\n35 16\n40\n30\n12\n0\n0\n", INVALID_NUMBER_LINE + BASE_PROMPT + xPrompt(1)},
      {"a comma, then blanks", "1\n35, 16\n35 16\n40\n30\n12\n0\n0\n", INVALID_NUMBER_LINE + BASE_PROMPT + xPrompt(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypedDialogue d(c.input);
    ASSERT_EQ(d.run(), 0);
    EXPECT_EQ(d.job.sites[0].x, 35);
    EXPECT_EQ(d.job.sites[0].y, 16);
    EXPECT_EQ(d.job.sites[1].x, 40);
    const std::string shown = d.console.outputUtf8();
    EXPECT_EQ(shown.substr(COUNT_PROMPT.size() + BASE_PROMPT.size(), c.shown.size()), c.shown) << shown;
  }
}

// A refused correction is asked again from the value it had before it.
TEST(AskAgain, ARefusedCorrectionStartsAgainFromTheValueBefore) {
  TypedDialogue d("1\n35 16\n40\n30\n12\n0\n1\n1\n300\n45\n30\n12\n0\n0\n");
  ASSERT_EQ(d.run(), 0);
  EXPECT_EQ(d.job.sites[1].x, 45);
  EXPECT_EQ(d.console.lineStarts(), (std::vector<std::string>{"40", "40", "30", "12", "0"}));
}

TEST(AskAgain, ValuesAtTheEdgesAreTaken) {
  AnswerScript thirtyChips(30, "0 0");
  for (int k = 1; k <= 30; ++k) thirtyChips.chip(1, 1, 1, 0);
  // No chips, and chip 0, the base hole, corrected to the edges of the
  // table: at a terminal only its X and Y are asked.
  const std::string edges = AnswerScript(0, "-30000 30000").correctBaseHole(250, 0).noError();
  for (const std::string& input : {edges, std::string(thirtyChips.noError())}) {
    TypedDialogue d(input);
    ASSERT_EQ(d.run(), 0) << input;
    EXPECT_EQ(d.console.outputUtf8().find("Допустимые"), std::string::npos) << input;
  }
  TypedDialogue d(edges);
  ASSERT_EQ(d.run(), 0);
  EXPECT_EQ(d.job.sites[0].x, 250);
  EXPECT_EQ(d.job.sites[0].y, 0);
  EXPECT_EQ(d.job.setups[0].typeCode, 0);
}

// Typed at a terminal, the end of the input (Ctrl-D) leaves the run at any
// question, the error question too: nothing of the job is taken.
TEST(AskAgain, TheEndOfTheInputStopsTheJobAtEveryQuestion) {
  const std::pair<const char*, int> cases[] = {
      {"abc\n", 100},
      {"1\n35 16\n300\n", 100},
      {"1\n35 16\n40\n30\n12\n0\n", 100},
      {"1\n35 16\n40\n30\n12\n0\n2\n", 100},
      {"1\n35 16\n40\n30\n12\n0\n0\n", 0},
  };
  for (const auto& [input, code] : cases) {
    TypedDialogue d(input);
    EXPECT_EQ(d.run(), code) << input;
  }
}

}  // namespace
}  // namespace chipplan
