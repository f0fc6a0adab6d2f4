#include "dialogue/console_reader.h"

#include <cfloat>
#include <charconv>
#include <compare>
#include <iterator>
#include <string>
#include <string_view>

#include "job/checked_int.h"
#include "job/fatal_stop.h"
#include "job/real.h"

namespace chipplan {

namespace {

constexpr int MAX_EXPONENT = 63;
constexpr int MIN_SCALE = -74;
constexpr int MAX_SCALE = 38;

// A decimal number: digits (at least one, no leading zero) times 10^scale.
struct Decimal {
  std::string_view digits;
  std::int64_t scale;
};

// (2 - 2^-39) * 2^126 and 2^-128 (5^128 * 10^-128), the real range's limits
// exactly: a typed number is judged against them digit by digit, since its
// nearest double may lie on the other side.
constexpr Decimal REAL_MAX_DECIMAL{"170141183460314489226776631181521715200", 0};
constexpr Decimal REAL_MIN_DECIMAL{
    "293873587705571876992184134305561419454666389193021880377187926569604314863681793212890625", -128};

// Exact order of two decimals: the place of the leading digit first, then
// the digits from there, once trailing zeros are moved into the scale.
std::strong_ordering compareDecimal(Decimal a, Decimal b) {
  const auto trimmed = [](Decimal d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') {
      d.digits.remove_suffix(1);
      ++d.scale;
    }
    return d;
  };
  a = trimmed(a);
  b = trimmed(b);
  const auto lead = [](Decimal d) { return static_cast<std::int64_t>(d.digits.size()) + d.scale; };
  if (lead(a) != lead(b)) return lead(a) <=> lead(b);
  return a.digits <=> b.digits;
}

// Every power of ten up to 10^22 is an exact double.
constexpr double EXACT_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::size_t MAX_EXACT_DIGITS = 15;  // below 2^53, so exact too
static_assert(FLT_EVAL_METHOD == 0, "the exact path needs each operation rounded to double");

// The nearest double of digits * 10^scale where both factors are exact
// doubles, since one multiplication or division then rounds once, to the
// nearest. That is every number an operator types in practice, and it spares
// a run the 64 KiB of the C++ library's own conversion.
std::optional<double> exactlyRounded(std::string_view digits, std::int64_t scale) {
  constexpr auto POWERS = static_cast<std::int64_t>(std::size(EXACT_POWERS_OF_TEN));
  if (digits.size() > MAX_EXACT_DIGITS || scale <= -POWERS || scale >= POWERS) return std::nullopt;
  std::int64_t whole = 0;
  for (const char c : digits) whole = whole * 10 + (c - '0');
  const auto value = static_cast<double>(whole);
  return scale >= 0 ? value * EXACT_POWERS_OF_TEN[scale] : value / EXACT_POWERS_OF_TEN[-scale];
}

bool isBlank(int byte) { return byte >= 0 && byte <= ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An optional sign, then decimal digits within 32 bits or "$" and at most
// 32 significant bits of hexadecimal, the latter as two's complement.
std::optional<std::int64_t> parseInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::int64_t value = 0;
  if (!s.empty() && s[0] == '$') {
    s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t bits = 0;
    for (const char c : s) {
      const int h = hexValue(c);
      if (h < 0) return std::nullopt;
      bits = bits * 16 + static_cast<unsigned>(h);
      if (bits > 0xFFFFFFFFu) return std::nullopt;
    }
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return negative ? -value : value;
  }
  if (s.empty()) return std::nullopt;
  for (const char c : s) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > INT32_MAX) return std::nullopt;
  return value;
}

// An optional sign, a mantissa (digits, a point, or both), then optionally
// "E" and an exponent in -63..63; the value must stay in the real range.
std::optional<double> parseReal(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::string digits;
  int fractionDigits = 0;
  bool point = false;
  std::size_t pos = 0;
  for (; pos < s.size() && (isDigit(s[pos]) || (s[pos] == '.' && !point)); ++pos) {
    if (s[pos] == '.') {
      point = true;
    } else {
      digits += s[pos];
      if (point) ++fractionDigits;
    }
  }
  if (digits.empty() && !point) return std::nullopt;
  std::int64_t exponent = 0;
  if (pos < s.size()) {
    if (s[pos] != 'E' && s[pos] != 'e') return std::nullopt;
    const auto e = parseInteger(s.substr(pos + 1));
    if (!e || *e < -MAX_EXPONENT || *e > MAX_EXPONENT) return std::nullopt;
    exponent = *e;
  }
  if (digits.empty()) return 0.0;
  const std::int64_t scale = exponent - fractionDigits;
  if (scale < MIN_SCALE || scale > MAX_SCALE) return std::nullopt;
  const std::size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return 0.0;
  const std::string_view significant = std::string_view(digits).substr(lead);
  if (compareDecimal({significant, 0}, REAL_MAX_DECIMAL) > 0) return std::nullopt;
  if (compareDecimal({significant, scale}, REAL_MAX_DECIMAL) > 0) return std::nullopt;
  if (compareDecimal({significant, scale}, REAL_MIN_DECIMAL) < 0) return 0.0;  // also a plain 0 after a minus
  if (const auto exact = exactlyRounded(significant, scale)) return negative ? -*exact : *exact;
  // from_chars rounds to the nearest double as strtod does, but without the
  // C library's conversion, whose code and tables added some 120 KiB to
  // every run's memory.
  const std::string text = digits + "e" + std::to_string(scale);
  double magnitude = 0;
  std::from_chars(text.data(), text.data() + text.size(), magnitude);
  return negative ? -magnitude : magnitude;
}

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
  return parseInteger(*item);
}

std::optional<double> ConsoleReader::readReal() {
  const std::optional<std::string_view> item = readItem(REAL_ITEM_LENGTH);
  if (!item) return std::nullopt;
  if (item->empty()) return 0.0;  // the input has ended
  return parseReal(*item);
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
