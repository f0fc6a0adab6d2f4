// Numbers typed on the console. The reader keeps its place in the current
// input line across every request of the run.
#pragma once

#include <cstdint>
#include <optional>

#include "ports/console.h"

namespace chipplan {

class ConsoleReader {
 public:
  explicit ConsoleReader(Console& console) : console_(console) {}

  // One item of a numeric request: the value, or nothing when the item is
  // not a valid number (it then counts as 0). Integers come back in 32 bits;
  // storing them into an integer is the request's check.
  std::optional<std::int64_t> readInt();
  std::optional<double> readReal();
  // Drops the rest of the current line, or the next whole line when nothing
  // of the current one is pending.
  void discardLine();

  Console& console() { return console_; }

 private:
  int peek();
  void take();
  std::string_view readItem(char* buffer, std::size_t maxLength);

  Console& console_;
  int pending_ = NONE;
  // True once a byte of the current line has been taken and its line end
  // has not.
  bool insideLine_ = false;
  static constexpr int NONE = -2;
};

// A numeric request: read the items in order, store each as it is read,
// drop the rest of the line, then stop the run if an item was invalid.
// Once an item is invalid the later ones read nothing and give 0.
class NumericRequest {
 public:
  explicit NumericRequest(ConsoleReader& reader) : reader_(reader) {}
  ~NumericRequest() = default;
  NumericRequest(const NumericRequest&) = delete;
  NumericRequest& operator=(const NumericRequest&) = delete;

  // A value stored into a 16-bit integer; outside its range is a range stop.
  std::int16_t intItem();
  double realItem();
  // Drops the rest of the line and stops the run on an invalid item.
  void finish();

 private:
  ConsoleReader& reader_;
  bool invalid_ = false;
};

}  // namespace chipplan
