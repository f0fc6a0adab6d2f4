/*
 * Reads a number with an optional unit suffix out of a field's text. parseNumberField takes the
 * trailing letters off and has unitNamed look them up, copies the rest into a small buffer with
 * the decimal comma made a point, and lets from_chars convert it. Text left over at any stage
 * refuses the field.
 */
#include "jobfile/number_field.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "job/real.h"

namespace chipplan {

namespace {

// Only `a` is lowered, so `b` must already be in lower case, as the names in unitNamed are.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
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

std::optional<NumberField> parseNumberField(std::string_view text, bool decimalComma) {
  NumberField number;
  std::size_t suffix = text.size();
  while (suffix > 0 && std::isalpha(static_cast<unsigned char>(text[suffix - 1]))) --suffix;
  // Trailing letters must name a unit, so "1e" is refused here: its "e" is no unit. "500 mil"
  // splits into MIL and, once the blank is dropped, "500".
  if (suffix < text.size()) {
    // An exponent's "e" belongs to the number, not to a unit.
    number.unit = unitNamed(text.substr(suffix));
    if (!number.unit) return std::nullopt;
    text = text.substr(0, suffix);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars alone would also take "inf", "nan" and hexadecimal forms.
  std::array<char, 64> digits{};
  // Refuses a unit without a number, such as "mm", and keeps the copy below within its 64
  // characters.
  if (text.empty() || text.size() > digits.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] == ',' && decimalComma ? '.' : text[i];
    const bool allowed = std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' ||
                         ((c == '-' || c == '+') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E'));
    if (!allowed || (c == '+' && i == 0)) return std::nullopt;
    digits[i] = c;
  }
  const char* end = digits.data() + text.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number.value, std::chars_format::general);
  // Catches what the character check lets through: "1.2.3" stops at the second point, and so does
  // "12.5,1" once its comma has become one.
  if (stop != end) return std::nullopt;
  // from_chars reports the same error in both directions, so the exponent's sign decides: "1e-400"
  // becomes 0, "1e400" is refused.
  if (error == std::errc::result_out_of_range) {
    // Beyond a double: too small reads as 0, too large is refused.
    if (text.find("e-") == std::string_view::npos && text.find("E-") == std::string_view::npos) return std::nullopt;
    number.value = 0;
  } else if (error != std::errc{} || !(std::fabs(number.value) <= REAL_MAX)) {
    return std::nullopt;
  }
  number.value = plainZero(number.value);
  return number;
}

}  // namespace chipplan
