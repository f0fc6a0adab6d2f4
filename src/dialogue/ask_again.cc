#include "dialogue/ask_again.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "dialogue/dialogue_texts.h"
#include "job/fatal_stop.h"
#include "job/text.h"
#include "text/number_reader.h"
#include "text/round_trip_text.h"

namespace chipplan {

namespace {

std::optional<double> readItem(ConsoleReader& reader, ItemType type) {
  if (type == ItemType::REAL) return reader.readReal();
  const auto whole = reader.readInt();
  if (!whole) return std::nullopt;
  return static_cast<double>(*whole);
}

// "X,Y": exactly two numbers joined by one comma, as --base-hole takes them.
std::optional<std::pair<double, double>> commaPair(std::string_view item) {
  const std::size_t comma = item.find(',');
  if (comma == std::string_view::npos || item.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
  const auto first = readNumber(item.substr(0, comma), TYPED_NUMBERS);
  const auto second = readNumber(item.substr(comma + 1), TYPED_NUMBERS);
  if (!first || !second) return std::nullopt;
  return std::pair(first->value, second->value);
}

Text pairTakenLine(std::string_view name, double x, double y) {
  Text line(name);
  line += PAIR_X;
  line += roundTripText(x);
  line += PAIR_Y;
  line += roundTripText(y);
  line += "\n";
  return line;
}

// Reads the answer's items: the line that rejects one, or nothing when
// every item is taken.
std::optional<std::string_view> rejection(ConsoleReader& reader, ItemType type, const AcceptedValues& accepted,
                                          std::span<double> values, const AnswerAids& aids) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i == 1 && !aids.secondItemPrompt.empty() && reader.lineEndsHere())
      reader.console().write(aids.secondItemPrompt);
    const std::optional<double> item = readItem(reader, type);
    if (reader.endedBeforeItem()) fatalStop(READ_PAST_END);
    if (!item && i == 0 && values.size() == 2 && !aids.pairName.empty()) {
      if (const auto pair = commaPair(reader.lastItem())) {
        if (!accepted.contains(pair->first) || !accepted.contains(pair->second)) return accepted.line;
        values[0] = pair->first;
        values[1] = pair->second;
        reader.console().write(pairTakenLine(aids.pairName, pair->first, pair->second));
        return std::nullopt;
      }
    }
    if (!item) return INVALID_NUMBER_LINE;
    if (!accepted.contains(*item)) return accepted.line;
    values[i] = *item;
  }
  return std::nullopt;
}

}  // namespace

void askAgainUntilAccepted(ConsoleReader& reader, std::string_view prompt, ItemType type,
                           const AcceptedValues& accepted, std::span<double> values, const AnswerAids& aids) {
  Console& out = reader.console();
  for (;;) {
    if (!aids.startWith.empty()) out.startNextLineWith(aids.startWith);
    out.write(prompt);
    const std::optional<std::string_view> why = rejection(reader, type, accepted, values, aids);
    if (!why) {
      // The operator's Enter has ended the line: what was not taken of it
      // is named on a line of its own.
      const std::string rest = reader.restOfLine();
      if (!rest.empty()) {
        Text line(REST_IGNORED_START);
        line += rest;
        line += "\n";
        out.write(line);
      }
      return;
    }
    reader.discardLine();
    // The reason takes a line of its own and the prompt the next.
    Text line(*why);
    line += "\n";
    out.write(line);
  }
}

}  // namespace chipplan
