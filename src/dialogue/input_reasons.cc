#include "dialogue/input_reasons.h"

#include "job/placement_job.h"
#include "text/number_format.h"
#include "text/terminal_safe_text.h"

namespace chipplan {

namespace {

constexpr std::size_t SHOWN_CHARACTERS = 24;

// In a scripted run the reader names the line; at a terminal the operator
// has just typed it.
std::string linePrefix(const ConsoleReader& reader, bool scripted) {
  if (!scripted) return {};
  return "input line " + std::string(formatInt(reader.lastItemLine(), 0)) + ": ";
}

std::string wholeNumber(double value) { return std::string(formatReal(value, 0, 0)); }

}  // namespace

std::string questionText(const Question& question) {
  if (!question.chip) return std::string(question.name);
  return "chip " + std::string(formatInt(*question.chip, 0)) + ", " + std::string(question.name);
}

std::string typedText(std::string_view item) {
  std::string shown;
  char room[4];
  for (const char c : item.substr(0, SHOWN_CHARACTERS)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > ' ' && byte < 0x7F)
      shown += c;
    else
      shown += escapedByte(byte, room);
  }
  if (item.size() > SHOWN_CHARACTERS) shown += "...";
  return shown;
}

std::string inputStopReason(int code, const ConsoleReader& reader, const Question& question) {
  const std::string asked = " (" + questionText(question) + ")";
  if (code == READ_PAST_END) return "input ended before the job was complete" + asked;
  const bool scripted = !reader.console().isInteractive();
  const std::string where = linePrefix(reader, scripted);
  const std::string typed = typedText(reader.lastItem());
  if (code == INVALID_NUMBER && reader.lastItemTooLong())
    return where + "'" + typed + "' is longer than " + std::string(formatInt(std::ssize(reader.lastItem()), 0)) +
           " characters" + asked;
  if (code == INVALID_NUMBER) return where + "'" + typed + "' is not a number" + asked;
  if (code == RANGE_ERROR) {
    // A chip's answer is stored into its slot, which the chip number must
    // name; any other answer is a whole number stored into 16 bits.
    if (question.chip)
      return where + "chip " + std::string(formatInt(*question.chip, 0)) + " is outside 0.." + wholeNumber(MAX_CHIPS) +
             asked;
    return where + typed + " is outside -32768..32767" + asked;
  }
  // Any other stop, of the console itself, carries its own reason.
  return {};
}

std::string askedAgainNote(const ConsoleReader& reader, const Question& question, const AcceptedValues& accepted) {
  std::string note = "chipplan: " + linePrefix(reader, true) + typedText(reader.lastItem());
  if (accepted.endsOnly)
    note += " is neither " + wholeNumber(accepted.low) + " nor " + wholeNumber(accepted.high);
  else
    note += " is outside " + wholeNumber(accepted.low) + ".." + wholeNumber(accepted.high);
  return note + " (" + questionText(question) + "); asked again";
}

}  // namespace chipplan
