// Numbers typed on the console. The reader keeps its place in the current
// input line across every request of the run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ports/console.h"
#include "ports/diagnostics.h"
#include "ports/operator_console.h"

namespace chipplan {

// The longest items taken, in characters.
inline constexpr std::size_t INT_ITEM_LENGTH = 32;
inline constexpr std::size_t REAL_ITEM_LENGTH = 64;

// The reader is also the operator's console of the stages after the
// dialogue: their wait for Enter must keep its place in the input.
class ConsoleReader final : public OperatorConsole {
 public:
  // Notes about the typed input, such as an answer asked again, go to
  // `notes` when there is one.
  explicit ConsoleReader(Console& console, Diagnostics* notes = nullptr) : console_(console), notes_(notes) {}

  // One item of a numeric request: the value, or nothing when the item is
  // not a valid number (it then counts as 0). An item longer than
  // INT_ITEM_LENGTH or REAL_ITEM_LENGTH is not, whatever its characters, and
  // no part of it is read as a further item. Integers come back in 32 bits;
  // storing them into an integer is the request's check.
  std::optional<std::int64_t> readInt();
  std::optional<double> readReal();
  // True when the last item read found the input ended before it; that
  // item read as 0.
  bool endedBeforeItem() const { return endedBeforeItem_; }
  // The last item as it was typed, and the input line it began on
  // (counted from 1), for the lines that say which answer was wrong.
  std::string_view lastItem() const { return {item_.data(), itemLength_}; }
  int lastItemLine() const { return itemLine_; }
  // True when the last item was invalid for being longer than its limit.
  bool lastItemTooLong() const { return itemTooLong_; }
  // Drops the rest of the current line, or the next whole line when nothing
  // of the current one is pending.
  void discardLine();
  // Takes the rest of the current line as discardLine does, and gives what
  // it held between its blanks at either end (at most a console line).
  std::string restOfLine();
  // True when nothing but blanks is left of the current line, whose end
  // has been typed: a further item must come on a line of its own.
  bool lineEndsHere();

  Console& console() { return console_; }
  void note(std::string_view line) {
    if (notes_ != nullptr) notes_->line(line);
  }
  const Console& console() const { return console_; }

  void write(std::string_view text) override { console_.write(text); }
  void notice(std::string_view text) override { console_.notice(text); }
  void waitForEnter() override { discardLine(); }

 private:
  int peek();
  void take();
  std::optional<std::string_view> readItem(std::size_t maxLength);

  Console& console_;
  Diagnostics* notes_;
  int pending_ = NONE;
  // True once a byte of the current line has been taken and its line end
  // has not.
  bool insideLine_ = false;
  bool endedBeforeItem_ = false;
  int linesEnded_ = 0;
  int itemLine_ = 0;
  static constexpr std::size_t MAX_ITEM_LENGTH = 64;
  std::array<char, MAX_ITEM_LENGTH> item_;
  std::size_t itemLength_ = 0;
  // The last item went on past its limit; lastItem() holds what the
  // limit took of it.
  bool itemTooLong_ = false;
  // The rest of that item, not yet taken.
  bool tailPending_ = false;
  static constexpr int NONE = -2;
};

// What an answer that the input ended before means: a job cut short, or,
// for an answer that a job file may leave out, 0.
enum class EndOfInput { STOPS, READS_AS_ZERO };

// A numeric request: read the items in order, store each as it is read,
// drop the rest of the line, then stop the run if an item was invalid.
// Once an item is invalid the later ones read nothing and give 0.
class NumericRequest {
 public:
  explicit NumericRequest(ConsoleReader& reader, EndOfInput atEnd = EndOfInput::STOPS)
      : reader_(reader), atEnd_(atEnd) {}
  ~NumericRequest() = default;
  NumericRequest(const NumericRequest&) = delete;
  NumericRequest& operator=(const NumericRequest&) = delete;

  // A value stored into a 16-bit integer; outside its range is a range stop.
  // An item the input ended before stops the run at once, unless the
  // request reads it as 0.
  std::int16_t intItem();
  double realItem();
  // Drops the rest of the line and stops the run on an invalid item.
  void finish();

 private:
  void stopIfEnded() const;

  ConsoleReader& reader_;
  EndOfInput atEnd_;
  bool invalid_ = false;
};

}  // namespace chipplan
