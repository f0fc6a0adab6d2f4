#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace chipplan {

namespace {

// Keeps at most 11 significant digits; the 12th decides the rounding.
constexpr int KEPT_DIGITS = 11;
constexpr int MAX_DECIMALS = 11;

Text padLeft(const std::string& body, int width) {
  Text text;
  for (int i = static_cast<int>(body.size()); i < width; ++i) text += " ";
  text += body;
  return text;
}

}  // namespace

Text formatInt(std::int64_t v, int width) { return padLeft(std::to_string(v), width); }

Text formatReal(double v, int width, int decimals) {
  decimals = std::clamp(decimals, 0, MAX_DECIMALS);
  std::string body = v < 0 ? "-" : "";
  const double magnitude = std::fabs(v);

  // The magnitude to 12 significant digits: d[0] is the leading digit, of
  // place value 10^exponent.
  std::array<int, KEPT_DIGITS + 1> digit{};
  int exponent = 0;
  if (magnitude != 0) {
    char sci[40];
    std::snprintf(sci, sizeof sci, "%.*e", KEPT_DIGITS, magnitude);
    for (int i = 0, pos = 0; i <= KEPT_DIGITS; ++pos)
      if (sci[pos] >= '0' && sci[pos] <= '9') digit[static_cast<std::size_t>(i++)] = sci[pos] - '0';
    exponent = std::atoi(std::strchr(sci, 'e') + 1);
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
  for (int p = std::max(exponent, 0); p >= 0; --p) body += placeDigit(p);
  if (decimals > 0) {
    body += '.';
    for (int p = -1; p >= -decimals; --p) body += placeDigit(p);
  }
  return padLeft(body, width);
}

void zeroFill(Text& text) {
  for (char& c : text.chars())
    if (c == ' ') c = '0';
}

}  // namespace chipplan
