// At a terminal a person types the answers, and a typo should cost one
// answer, not every answer typed so far: an answer that is not a number, or
// not one the question takes, is asked again with a line saying why. A
// scripted run never comes here; a job file keeps the stops it relies on.
#pragma once

#include <span>
#include <string_view>

#include "dialogue/console_reader.h"

namespace chipplan {

// The values a question takes and the line that names them.
struct AcceptedValues {
  double low;
  double high;
  // Only exactly low or exactly high, as for a yes-or-no answer.
  bool endsOnly;
  std::string_view line;

  bool contains(double value) const { return endsOnly ? value == low || value == high : value >= low && value <= high; }
};

enum class ItemType { WHOLE, REAL };

// What helps a person answer, beyond the question's items.
struct AnswerAids {
  // The line starts as this text each time the question is asked, as after
  // a refused answer: a correction's current value, so Enter keeps it.
  std::string_view startWith{};
  // Asks for the second of two items when the line ended after the first.
  std::string_view secondItemPrompt{};
  // Two items may also be typed as one, two numbers joined by one comma;
  // what was taken is then shown after this name.
  std::string_view pairName{};
};

// Writes `prompt` and reads one item of `type` into each of `values`. An
// item that is not a valid number, or not one of `accepted`, drops the rest
// of its line and writes its line, and the prompt is written again. The
// rest of a line after the items taken is dropped with a line that says
// so. An item the input ended before stops the run: at a terminal the end
// of the input is the operator's leaving.
void askAgainUntilAccepted(ConsoleReader& reader, std::string_view prompt, ItemType type,
                           const AcceptedValues& accepted, std::span<double> values, const AnswerAids& aids = {});

}  // namespace chipplan
