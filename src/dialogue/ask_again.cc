#include "dialogue/ask_again.h"

#include <algorithm>
#include <optional>

#include "dialogue/dialogue_texts.h"
#include "job/fatal_stop.h"
#include "job/text.h"

namespace chipplan {

namespace {

std::optional<double> readItem(ConsoleReader& reader, ItemType type) {
  if (type == ItemType::REAL) return reader.readReal();
  const auto whole = reader.readInt();
  if (!whole) return std::nullopt;
  return static_cast<double>(*whole);
}

// Reads the answer's items: the line that rejects one, or nothing when
// every item is taken.
std::optional<std::string_view> rejection(ConsoleReader& reader, ItemType type, const AcceptedValues& accepted,
                                          std::span<double> values, EndOfInput atEnd) {
  for (double& value : values) {
    const std::optional<double> item = readItem(reader, type);
    if (reader.endedBeforeItem()) {
      if (atEnd == EndOfInput::STOPS) fatalStop(READ_PAST_END);
      std::fill(values.begin(), values.end(), 0.0);
      return std::nullopt;
    }
    if (!item) return INVALID_NUMBER_LINE;
    if (!accepted.contains(*item)) return accepted.line;
    value = *item;
  }
  return std::nullopt;
}

}  // namespace

void askAgainUntilAccepted(ConsoleReader& reader, std::string_view prompt, ItemType type,
                           const AcceptedValues& accepted, std::span<double> values, EndOfInput atEnd) {
  Console& out = reader.console();
  for (;;) {
    out.write(prompt);
    const std::optional<std::string_view> why = rejection(reader, type, accepted, values, atEnd);
    reader.discardLine();
    if (!why) return;
    // The operator's Enter has ended the answer's line; the reason takes a
    // line of its own and the prompt the next.
    Text line(*why);
    line += "\n";
    out.write(line);
  }
}

}  // namespace chipplan
