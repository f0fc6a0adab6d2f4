#include "dialogue/console_reader.h"

#include <string_view>

#include "job/checked_int.h"
#include "job/fatal_stop.h"
#include "text/number_reader.h"

namespace chipplan {

namespace {

bool isBlank(int byte) { return byte >= 0 && byte <= ' '; }

}  // namespace

int ConsoleReader::peek() {
  if (pending_ == NONE) pending_ = console_.readByte();
  return pending_;
}

void ConsoleReader::take() {
  insideLine_ = pending_ != '\n';
  if (!insideLine_) ++linesEnded_;
  pending_ = NONE;
}

std::optional<std::string_view> ConsoleReader::readItem(std::size_t maxLength) {
  static_assert(INT_ITEM_LENGTH <= MAX_ITEM_LENGTH && REAL_ITEM_LENGTH <= MAX_ITEM_LENGTH);
  while (tailPending_ && peek() != Console::END_OF_INPUT && !isBlank(peek())) take();
  tailPending_ = false;
  while (isBlank(peek())) take();
  endedBeforeItem_ = peek() == Console::END_OF_INPUT;
  itemLine_ = linesEnded_ + 1;
  itemLength_ = 0;
  itemTooLong_ = false;
  while (peek() != Console::END_OF_INPUT && !isBlank(peek())) {
    if (itemLength_ == maxLength) {
      // Cut here, the tail would be read as a number of its own: one typed
      // number would become two wrong ones. The tail is dropped, but only
      // when something reads on, so a stop reads no further.
      itemTooLong_ = true;
      tailPending_ = true;
      return std::nullopt;
    }
    item_[itemLength_++] = static_cast<char>(peek());
    take();
  }
  return lastItem();
}

std::optional<std::int64_t> ConsoleReader::readInt() {
  const std::optional<std::string_view> item = readItem(INT_ITEM_LENGTH);
  if (!item) return std::nullopt;
  if (item->empty()) return 0;  // the input has ended
  return readInteger(*item);
}

std::optional<double> ConsoleReader::readReal() {
  const std::optional<std::string_view> item = readItem(REAL_ITEM_LENGTH);
  if (!item) return std::nullopt;
  if (item->empty()) return 0.0;  // the input has ended
  const auto number = readNumber(*item, TYPED_NUMBERS);
  return number ? std::optional(number->value) : std::nullopt;
}

void ConsoleReader::discardLine() {
  tailPending_ = false;  // it is on this line
  if (!insideLine_) {
    // Nothing of the current line is left: wait for a whole new one.
    if (peek() == Console::END_OF_INPUT) return;
    take();
    if (!insideLine_) return;
  }
  while (peek() != Console::END_OF_INPUT) {
    take();
    if (!insideLine_) return;
  }
}

std::string ConsoleReader::restOfLine() {
  constexpr std::size_t MAX_REST = 126;
  std::string rest;
  tailPending_ = false;
  if (!insideLine_) return rest;
  while (peek() != Console::END_OF_INPUT && peek() != '\n') {
    if (rest.size() < MAX_REST && !(rest.empty() && isBlank(peek()))) rest += static_cast<char>(peek());
    take();
  }
  if (peek() == '\n') take();
  while (!rest.empty() && isBlank(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  return rest;
}

bool ConsoleReader::lineEndsHere() {
  if (!insideLine_) return false;
  while (peek() != '\n' && isBlank(peek())) take();
  return peek() == '\n';
}

void NumericRequest::stopIfEnded() const {
  if (atEnd_ == EndOfInput::STOPS && reader_.endedBeforeItem()) fatalStop(READ_PAST_END);
}

std::int16_t NumericRequest::intItem() {
  if (invalid_) return 0;
  const auto value = reader_.readInt();
  stopIfEnded();
  invalid_ = !value;
  return narrowTo16(value.value_or(0));
}

double NumericRequest::realItem() {
  if (invalid_) return 0.0;
  const auto value = reader_.readReal();
  stopIfEnded();
  invalid_ = !value;
  return value.value_or(0.0);
}

void NumericRequest::finish() {
  if (!invalid_) reader_.discardLine();
  if (invalid_) fatalStop(INVALID_NUMBER);
}

}  // namespace chipplan
