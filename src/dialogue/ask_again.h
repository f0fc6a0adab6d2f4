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

// Writes `prompt` and reads one item of `type` into each of `values`. An
// item that is not a valid number, or not one of `accepted`, drops the rest
// of its line and writes its line, and the prompt is written again; an item
// the input ended before stops the run, or reads as 0 where the answer may
// be missing.
void askAgainUntilAccepted(ConsoleReader& reader, std::string_view prompt, ItemType type,
                           const AcceptedValues& accepted, std::span<double> values,
                           EndOfInput atEnd = EndOfInput::STOPS);

}  // namespace chipplan
