#include "dialogue/chip_dialogue.h"

#include <algorithm>
#include <optional>
#include <string>

#include "dialogue/ask_again.h"
#include "dialogue/dialogue_texts.h"
#include "dialogue/input_reasons.h"
#include "dialogue/review_notes.h"
#include "dialogue/review_table.h"
#include "text/number_format.h"
#include "text/round_trip_text.h"

namespace chipplan {

namespace {

// The values each question takes. A scripted run holds only a chip's own
// answers to them, asking again without a word; on a terminal every answer
// is held to them, and a rejected one is asked again with its line.
constexpr double MAX_BASE_HOLE = 30000;  // within the plot's 16-bit coordinates
constexpr AcceptedValues CHIP_COUNTS{0, MAX_CHIPS, false, CHIP_COUNT_VALUES};
constexpr AcceptedValues BASE_HOLE_COORDINATES{-MAX_BASE_HOLE, MAX_BASE_HOLE, false, BASE_HOLE_VALUES};
constexpr AcceptedValues COORDINATES{0, TABLE_RANGE, false, COORDINATE_VALUES};
constexpr AcceptedValues TYPE_CODES{0, 999, false, TYPE_CODE_VALUES};
constexpr AcceptedValues KEY_FLAGS{0, 1, true, ZERO_OR_ONE_VALUES};
constexpr AcceptedValues REVIEW_ANSWERS{0, 1, true, ZERO_OR_ONE_VALUES};

bool typedAtTerminal(ConsoleReader& reader) { return reader.console().isInteractive(); }

// A whole-number answer; a scripted run takes any 16-bit value. At a
// terminal the end of the input (Ctrl-D) always stops the run: a person who
// ends it means to leave, not to take the job as it stands.
Int16 askWhole(ConsoleReader& reader, std::string_view prompt, const Question& question, const AcceptedValues& accepted,
               EndOfInput atEnd = EndOfInput::STOPS) {
  return withInputReasons(reader, question, [&] {
    if (typedAtTerminal(reader)) {
      double value = 0;
      askAgainUntilAccepted(reader, prompt, ItemType::WHOLE, accepted, {&value, 1});
      return static_cast<Int16>(value);
    }
    reader.console().write(prompt);
    NumericRequest request(reader, atEnd);
    const Int16 value = request.intItem();
    request.finish();
    return value;
  });
}

// One of a chip's answers. In a scripted run it is stored (and the chip
// number checked) before the rest of the line is dropped, then tested; one
// asked again is said on standard error, since the script's next lines now
// answer the wrong questions. At a terminal a correction's answer starts as
// the current value, in a text that reads back as exactly that real, so
// Enter keeps it.
template <typename Store>
void askChipAnswer(ConsoleReader& reader, std::string_view prompt, const Question& question,
                   const AcceptedValues& accepted, Store store, std::optional<double> current) {
  withInputReasons(reader, question, [&] {
    if (typedAtTerminal(reader)) {
      const std::string start = current ? roundTripText(*current) : std::string();
      double value = 0;
      askAgainUntilAccepted(reader, prompt, ItemType::REAL, accepted, {&value, 1}, {.startWith = start});
      store(value);
      return;
    }
    for (;;) {
      reader.console().write(prompt);
      NumericRequest request(reader);
      const double value = request.realItem();
      store(value);
      request.finish();
      if (accepted.contains(value)) return;
      reader.note(askedAgainNote(reader, question, accepted));
    }
  });
}

SitePoint askBaseHole(ConsoleReader& reader) {
  double hole[2] = {};
  withInputReasons(reader, {"base hole"}, [&] {
    if (typedAtTerminal(reader)) {
      askAgainUntilAccepted(reader, BASE_HOLE_PROMPT, ItemType::REAL, BASE_HOLE_COORDINATES, hole,
                            {.secondItemPrompt = BASE_HOLE_SECOND_PROMPT, .pairName = BASE_HOLE_NAME});
      return;
    }
    // Any real, on one line or on two.
    reader.console().write(BASE_HOLE_PROMPT);
    NumericRequest request(reader);
    hole[0] = request.realItem();
    hole[1] = request.realItem();
    request.finish();
  });
  return {hole[0], hole[1]};
}

void enterChip(PlacementJob& job, ConsoleReader& reader, Int16 k, bool correcting = false) {
  // Each prompt goes out in one write: a rejected answer repeats it, and a
  // console write costs system calls.
  const Text number = formatInt(k, 0);
  Text xPrompt(CHIP_PROMPT);
  xPrompt += number;
  xPrompt += X_PROMPT_END;
  Text yPrompt(CHIP_PROMPT);
  yPrompt += number;
  yPrompt += Y_PROMPT_END;
  // Read only at a terminal, where the chip number is one of the job's:
  // in a scripted run a wrong number stops the run after the first answer.
  const bool fromCurrent = correcting && typedAtTerminal(reader);
  const auto current = [&](auto field) { return fromCurrent ? std::optional(field()) : std::nullopt; };
  askChipAnswer(
      reader, xPrompt, {"X", k}, COORDINATES, [&](double v) { job.sites[k].x = v; },
      current([&] { return job.sites[k].x; }));
  askChipAnswer(
      reader, yPrompt, {"Y", k}, COORDINATES, [&](double v) { job.sites[k].y = v; },
      current([&] { return job.sites[k].y; }));
  askChipAnswer(
      reader, CODE_PROMPT, {"type code", k}, TYPE_CODES, [&](double v) { job.setups[k].typeCode = v; },
      current([&] { return job.setups[k].typeCode; }));
  askChipAnswer(
      reader, KEY_PROMPT, {"key", k}, KEY_FLAGS, [&](double v) { job.setups[k].keyFlag = v; },
      current([&] { return job.setups[k].keyFlag; }));
}

// At a terminal chip number 0 is the base hole by name: its X and Y in the
// table's range, from their current values. Its type code and key belong to
// no chip and are not asked; the saved job's row 0 keeps the ones it had.
void correctBaseHole(PlacementJob& job, ConsoleReader& reader) {
  askChipAnswer(
      reader, BASE_HOLE_X_PROMPT, {"X", 0}, COORDINATES, [&](double v) { job.sites[0].x = v; }, job.sites[0].x);
  askChipAnswer(
      reader, BASE_HOLE_Y_PROMPT, {"Y", 0}, COORDINATES, [&](double v) { job.sites[0].y = v; }, job.sites[0].y);
}

// A chip number from 0 (the base hole) to the chip count. A script answers
// chip 0's four questions, as a chip's.
void correctChip(PlacementJob& job, ConsoleReader& reader) {
  Text line(CHIP_NUMBER_VALUES_START);
  line += formatInt(job.chipCount, 0);
  line += CHIP_NUMBER_VALUES_END;
  const AcceptedValues chipNumbers{0, static_cast<double>(job.chipCount), false, line};
  const Int16 k = askWhole(reader, CORRECTION_PROMPT, {"chip to correct"}, chipNumbers);
  if (k == 0 && typedAtTerminal(reader))
    correctBaseHole(job, reader);
  else
    enterChip(job, reader, k, true);
}

// The table and its notes go out in one write: every console write costs
// system calls.
void showReview(const PlacementJob& job, ConsoleReader& reader) {
  Console& out = reader.console();
  if (!typedAtTerminal(reader)) {
    out.write(reviewTable(job));
    return;
  }
  const Console::WindowSize window = out.windowSize();
  const std::string notes = reviewNotes(job, static_cast<std::size_t>(std::max(window.columns, 0)));
  // Below the notes: the question's row and the answer's.
  const int rowsBelow = static_cast<int>(std::count(notes.begin(), notes.end(), '\n')) + 2;
  out.write(reviewTable(job, {.atTerminal = true, .window = window, .rowsBelow = rowsBelow}) + notes);
}

}  // namespace

void chipDialogue(PlacementJob& job, ConsoleReader& reader) {
  job.chipCount = askWhole(reader, COUNT_PROMPT, {"chip count"}, CHIP_COUNTS);
  job.sites[0] = askBaseHole(reader);

  for (Int16 k = 1; k <= job.chipCount; ++k) enterChip(job, reader, k);
  reviewChips(job, reader);
}

void reviewChips(PlacementJob& job, ConsoleReader& reader) {
  for (;;) {
    showReview(job, reader);
    // A job file may end with the table: no error then.
    if (askWhole(reader, ERROR_QUESTION, {"error question"}, REVIEW_ANSWERS, EndOfInput::READS_AS_ZERO) == 0) return;
    correctChip(job, reader);
  }
}

}  // namespace chipplan
