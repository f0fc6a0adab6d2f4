#include "text/number_reader.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <compare>
#include <iterator>
#include <string>

#include "job/real.h"

namespace chipplan {

namespace {

constexpr int MAX_TYPED_EXPONENT = 63;
constexpr int MIN_TYPED_SCALE = -74;
constexpr int MAX_TYPED_SCALE = 38;
constexpr std::size_t MAX_WRITTEN_LENGTH = 64;
// A written exponent's digits past this only take the number further
// beyond the double's range.
constexpr std::int64_t WRITTEN_EXPONENT_CAP = 100000;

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
// nearest. That is every number an operator types in practice, and the
// faster road: such a number is read in two thirds of the time that
// building its text for from_chars and converting it takes.
std::optional<double> exactlyRounded(std::string_view digits, std::int64_t scale) {
  constexpr auto POWERS = static_cast<std::int64_t>(std::size(EXACT_POWERS_OF_TEN));
  if (digits.size() > MAX_EXACT_DIGITS || scale <= -POWERS || scale >= POWERS) return std::nullopt;
  std::int64_t whole = 0;
  for (const char c : digits) whole = whole * 10 + (c - '0');
  const auto value = static_cast<double>(whole);
  return scale >= 0 ? value * EXACT_POWERS_OF_TEN[scale] : value / EXACT_POWERS_OF_TEN[-scale];
}

// The nearest double of a decimal: 0 below the double's range, infinity
// above it.
double nearestDouble(Decimal d) {
  if (const auto exact = exactlyRounded(d.digits, d.scale)) return *exact;
  // from_chars rounds to the nearest double as strtod does, but without the
  // C library's conversion, whose code and tables added some 120 KiB to
  // every run's memory.
  const std::string text = std::string(d.digits) + "e" + std::to_string(d.scale);
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
    return d.scale < 0 ? 0.0 : HUGE_VAL;
  return value;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// A number's parts as spelt, before any judgement of its size.
struct SpeltNumber {
  bool negative = false;
  std::string digits;  // every digit of the mantissa, leading zeros too
  std::int64_t fractionDigits = 0;
  std::int64_t exponent = 0;
};

// A written exponent: a sign, then at least one digit.
std::optional<std::int64_t> writtenExponent(std::string_view s) {
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : s) {
    if (!isDigit(c)) return std::nullopt;
    value = std::min(value * 10 + (c - '0'), WRITTEN_EXPONENT_CAP);
  }
  return negative ? -value : value;
}

std::optional<SpeltNumber> spelt(std::string_view s, const NumberRules& rules) {
  const bool typed = rules.spelling == NumberSpelling::TYPED;
  if (!typed) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.size() > MAX_WRITTEN_LENGTH) return std::nullopt;
  }
  SpeltNumber number;
  if (!s.empty() && (s[0] == '-' || (typed && s[0] == '+'))) {
    number.negative = s[0] == '-';
    s.remove_prefix(1);
  }
  const auto isPoint = [&](char c) { return c == '.' || (rules.decimalComma && c == ','); };
  bool point = false;
  std::size_t pos = 0;
  for (; pos < s.size() && (isDigit(s[pos]) || (isPoint(s[pos]) && !point)); ++pos) {
    if (isPoint(s[pos])) {
      point = true;
    } else {
      number.digits += s[pos];
      if (point) ++number.fractionDigits;
    }
  }
  if (number.digits.empty() && !(typed && point)) return std::nullopt;
  if (pos == s.size()) return number;
  if (s[pos] != 'E' && s[pos] != 'e') return std::nullopt;
  const std::string_view exponentText = s.substr(pos + 1);
  std::optional<std::int64_t> exponent;
  if (typed) {
    exponent = readInteger(exponentText);
    if (exponent && (*exponent < -MAX_TYPED_EXPONENT || *exponent > MAX_TYPED_EXPONENT)) exponent.reset();
  } else {
    exponent = writtenExponent(exponentText);
  }
  if (!exponent) return std::nullopt;
  number.exponent = *exponent;
  return number;
}

std::optional<double> valueOf(const SpeltNumber& number, const NumberRules& rules) {
  const bool typed = rules.spelling == NumberSpelling::TYPED;
  if (number.digits.empty()) return 0.0;  // a point alone
  const std::int64_t scale = number.exponent - number.fractionDigits;
  if (typed && (scale < MIN_TYPED_SCALE || scale > MAX_TYPED_SCALE)) return std::nullopt;
  const std::size_t lead = number.digits.find_first_not_of('0');
  if (lead == std::string::npos) return 0.0;
  const Decimal magnitude{std::string_view(number.digits).substr(lead), scale};
  if (typed &&
      (compareDecimal({magnitude.digits, 0}, REAL_MAX_DECIMAL) > 0 || compareDecimal(magnitude, REAL_MAX_DECIMAL) > 0))
    return std::nullopt;
  if (rules.belowRange == BelowRealRange::READS_AS_ZERO && compareDecimal(magnitude, REAL_MIN_DECIMAL) < 0) return 0.0;
  const double nearest = nearestDouble(magnitude);
  if (!(nearest <= REAL_MAX)) return std::nullopt;
  return number.negative ? -nearest : nearest;
}

}  // namespace

std::optional<LengthUnit> unitNamed(std::string_view word) {
  struct Name {
    std::string_view word;
    LengthUnit unit;
  };
  static constexpr Name NAMES[] = {
      {"mm", LengthUnit::MM},         {"millimetre", LengthUnit::MM},  {"millimetres", LengthUnit::MM},
      {"millimeter", LengthUnit::MM}, {"millimeters", LengthUnit::MM}, {"mil", LengthUnit::MIL},
      {"mils", LengthUnit::MIL},      {"thou", LengthUnit::MIL},       {"in", LengthUnit::INCH},
      {"inch", LengthUnit::INCH},     {"inches", LengthUnit::INCH},
  };
  for (const Name& name : NAMES)
    if (sameWord(word, name.word)) return name.unit;
  return std::nullopt;
}

std::optional<ReadNumber> readNumber(std::string_view text, const NumberRules& rules) {
  ReadNumber number;
  if (rules.unitSuffix) {
    std::size_t suffix = text.size();
    while (suffix > 0 && std::isalpha(static_cast<unsigned char>(text[suffix - 1]))) --suffix;
    if (suffix < text.size()) {
      // An exponent's "e" belongs to the number, not to a unit.
      number.unit = unitNamed(text.substr(suffix));
      if (!number.unit) return std::nullopt;
      text = text.substr(0, suffix);
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
  }
  const auto parts = spelt(text, rules);
  const auto value = parts ? valueOf(*parts, rules) : std::nullopt;
  if (!value) return std::nullopt;
  number.value = plainZero(*value);
  return number;
}

std::optional<std::int64_t> readInteger(std::string_view s) {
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

}  // namespace chipplan
