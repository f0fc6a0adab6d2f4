// Why an answer stopped the run or was asked again, in words for standard
// error: which question, which chip, and, when the answers come from a
// script, the input line and what it held. A script's next lines answer the
// wrong questions once one answer is asked again, so that is said too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/ask_again.h"
#include "dialogue/console_reader.h"
#include "job/fatal_stop.h"

namespace chipplan {

struct Question {
  std::string_view name;
  // The chip the question is about, by the number it was asked with (0 is
  // the base hole's slot); a question of the job as a whole has none.
  std::optional<int> chip = std::nullopt;
};

// "chip 2, X", or the question's name alone.
std::string questionText(const Question& question);

// The typed text as standard error shows it: at most 24 characters, any
// byte that is not printable ASCII as \xHH.
std::string typedText(std::string_view item);

// Runs one request; a stop it raises without a reason gets the one of the
// answer last read.
template <typename Ask>
decltype(auto) withInputReasons(ConsoleReader& reader, const Question& question, Ask ask);

// The reason of a stop that the last answer read gave `question`.
std::string inputStopReason(int code, const ConsoleReader& reader, const Question& question);

// "chipplan: input line 7: 260 is outside 0..250 (chip 1, X); asked again"
std::string askedAgainNote(const ConsoleReader& reader, const Question& question, const AcceptedValues& accepted);

template <typename Ask>
decltype(auto) withInputReasons(ConsoleReader& reader, const Question& question, Ask ask) {
  try {
    return ask();
  } catch (FatalStop& stop) {
    if (stop.reason.empty()) stop.reason = inputStopReason(stop.code, reader, question);
    throw;
  }
}

}  // namespace chipplan
