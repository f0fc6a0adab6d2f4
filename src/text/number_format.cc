#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace chipplan {

namespace {

// Keeps at most 11 significant digits; the 12th decides the rounding.
constexpr int KEPT_DIGITS = 11;
constexpr int MAX_DECIMALS = 11;

Text padLeft(std::string_view body, int width) {
  Text text;
  for (int i = static_cast<int>(body.size()); i < width; ++i) text += " ";
  text += body;
  return text;
}

// The first 12 significant digits of the positive finite magnitude, its
// exact binary value rounded at the 12th with a tie to the even digit, as a
// whole number of 12 digits; exponent is the place value of its first.
std::uint64_t twelveDigits(double magnitude, int& exponent) {
  // d.ddddddddddde-ddd at the longest.
  char text[24];
  const char* const end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, KEPT_DIGITS).ptr;
  std::uint64_t whole = 0;
  const char* c = text;
  for (; *c != 'e'; ++c)
    if (*c != '.') whole = whole * 10 + static_cast<std::uint64_t>(*c - '0');
  ++c;
  if (*c == '+') ++c;
  std::from_chars(c, end, exponent);
  return whole;
}

}  // namespace

Text formatInt(std::int64_t v, int width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  return padLeft({digits, end}, width);
}

Text formatReal(double v, int width, int decimals) {
  decimals = std::clamp(decimals, 0, MAX_DECIMALS);
  const double magnitude = std::fabs(v);

  // The magnitude to 12 significant digits: digit[0] is the leading digit, of
  // place value 10^exponent.
  std::array<int, KEPT_DIGITS + 1> digit{};
  int exponent = 0;
  if (magnitude != 0) {
    std::uint64_t whole = twelveDigits(magnitude, exponent);
    for (std::size_t i = KEPT_DIGITS + 1; i-- > 0; whole /= 10) digit[i] = static_cast<int>(whole % 10);
  }

  // Digits kept: from the leading one down to place 10^-decimals, at most 11.
  int kept = std::min(exponent + decimals + 1, KEPT_DIGITS);
  if (magnitude == 0 || kept < 0) {
    kept = 0;
    digit.fill(0);
  } else {
    const bool roundUp = digit[static_cast<std::size_t>(kept)] >= 5;
    std::fill(digit.begin() + kept, digit.end(), 0);
    if (roundUp) {
      int i = kept - 1;
      while (i >= 0 && digit[static_cast<std::size_t>(i)] == 9) digit[static_cast<std::size_t>(i--)] = 0;
      if (i >= 0) {
        ++digit[static_cast<std::size_t>(i)];
      } else {
        // The carry ran through every kept digit, leaving them all 0: a
        // leading 1 in front.
        digit[0] = 1;
        ++exponent;
        ++kept;
      }
    }
  }
  // Digit of place value 10^p; beyond the kept ones every digit is 0.
  auto placeDigit = [&](int p) {
    const int index = exponent - p;
    return index >= 0 && index < kept ? static_cast<char>('0' + digit[static_cast<std::size_t>(index)]) : '0';
  };
  const int integerDigits = std::max(exponent, 0) + 1;
  const int length = (v < 0 ? 1 : 0) + integerDigits + (decimals > 0 ? decimals + 1 : 0);
  Text text = padLeft({}, width - length);
  auto put = [&text](char c) { text += std::string_view(&c, 1); };
  if (v < 0) put('-');
  for (int p = integerDigits - 1; p >= 0; --p) put(placeDigit(p));
  if (decimals > 0) {
    put('.');
    for (int p = -1; p >= -decimals; --p) put(placeDigit(p));
  }
  return text;
}

void zeroFill(Text& text) {
  for (char& c : text.chars())
    if (c == ' ') c = '0';
}

}  // namespace chipplan
