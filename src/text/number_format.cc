#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <compare>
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

// An unsigned whole number of up to 41 limbs of 32 bits: room for any finite
// double times the power of ten that brings it to 12 digits (at most 1,115
// bits, for the smallest).
class Whole {
 public:
  explicit Whole(std::uint64_t v) : limbs_{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)} {
    trim(2);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      carry += std::uint64_t{limbs_[i]} * factor;
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // Divides in place; gives the remainder.
  std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = size_; i-- > 0;) {
      remainder = remainder << 32 | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(remainder / divisor);
      remainder %= divisor;
    }
    trim(size_);
    return static_cast<std::uint32_t>(remainder);
  }

  void shiftLeft(int bits) {
    const auto limbs = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    for (std::size_t i = size_; i-- > 0;) {
      const std::uint64_t moved = std::uint64_t{limbs_[i]} << rest;
      limbs_[i + limbs + 1] |= static_cast<std::uint32_t>(moved >> 32);
      limbs_[i + limbs] = static_cast<std::uint32_t>(moved);
    }
    std::fill_n(limbs_.begin(), limbs, 0);
    trim(size_ + limbs + 1);
  }

  void shiftRight(int bits) {
    const auto limbs = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    for (std::size_t i = 0; i + limbs < size_; ++i) {
      const std::uint64_t pair =
          std::uint64_t{i + limbs + 1 < size_ ? limbs_[i + limbs + 1] : 0} << 32 | limbs_[i + limbs];
      limbs_[i] = static_cast<std::uint32_t>(pair >> rest);
    }
    const std::size_t size = size_ > limbs ? size_ - limbs : 0;
    std::fill(limbs_.begin() + static_cast<std::ptrdiff_t>(size), limbs_.begin() + static_cast<std::ptrdiff_t>(size_),
              0);
    trim(size);
  }

  bool bit(int n) const {
    const auto limb = static_cast<std::size_t>(n / 32);
    return limb < size_ && (limbs_[limb] >> (n % 32) & 1) != 0;
  }

  bool anyBitBelow(int n) const {
    const auto limb = static_cast<std::size_t>(n / 32);
    for (std::size_t i = 0; i < std::min(limb, size_); ++i)
      if (limbs_[i] != 0) return true;
    return limb < size_ && (limbs_[limb] & ((std::uint32_t{1} << (n % 32)) - 1)) != 0;
  }

  // The value, once it is known to fit in 64 bits.
  std::uint64_t value() const { return std::uint64_t{limbs_[1]} << 32 | limbs_[0]; }

 private:
  void trim(std::size_t size) {
    size_ = size;
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  // Least significant first; those from size_ on are 0.
  std::array<std::uint32_t, 41> limbs_{};
  std::size_t size_ = 0;
};

// 10^0 to 10^11, the place values of the twelve digits.
constexpr auto POWERS_OF_TEN = [] {
  std::array<std::uint64_t, KEPT_DIGITS + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// 10^min(n, 9): the most a limb of 32 bits is multiplied or divided by at once.
std::uint32_t limbPowerOfTen(int n) {
  return static_cast<std::uint32_t>(POWERS_OF_TEN[static_cast<std::size_t>(std::min(n, 9))]);
}

// The first 12 significant digits of the positive finite magnitude, the
// exact binary value rounded at the 12th with a tie to the even digit, as a
// whole number of 12 digits; exponent is the place value of its first.
// std::to_chars in scientific form with 11 decimals gives the same digits,
// but its code and tables lift every run's peak memory by some 240 KiB, past
// the 1.4 times the floor's that a run is held to (bench/README.md), and
// snprintf's "%.11e" by some 190 KiB.
std::uint64_t twelveDigits(double magnitude, int& exponent) {
  constexpr std::uint64_t LOWEST = 100'000'000'000;
  constexpr std::uint64_t BEYOND = 10 * LOWEST;
  // magnitude = mantissa * 2^binaryExponent, the mantissa odd.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int binaryExponent = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    binaryExponent = biased - 1075;
  }
  const int zeros = std::countr_zero(mantissa);
  mantissa >>= zeros;
  binaryExponent += zeros;

  const int floorLog2 = binaryExponent + static_cast<int>(std::bit_width(mantissa)) - 1;
  // A whole number below 2^39 (under 10^12), as coordinates, codes and
  // counts nearly always are, has its digits exactly in 64 bits.
  if (binaryExponent >= 0 && floorLog2 < 39) {
    const std::uint64_t value = mantissa << binaryExponent;
    exponent = 0;
    while (exponent < KEPT_DIGITS && value >= POWERS_OF_TEN[static_cast<std::size_t>(exponent) + 1]) ++exponent;
    return value * POWERS_OF_TEN[static_cast<std::size_t>(KEPT_DIGITS - exponent)];
  }

  // 10^e <= 2^floorLog2 <= magnitude, so the leading digit's place is e or
  // e + 1; the first try takes e + 1.
  exponent = ((floorLog2 * 78913) >> 18) + 1;
  for (;;) {
    // magnitude / 10^(exponent - 11), cut to a whole number; beyond tells
    // whether the part cut off was below (-1), at (0) or above (1) a half.
    Whole whole(mantissa);
    int beyond = -1;
    const int scale = KEPT_DIGITS - exponent;
    if (scale >= 0) {
      for (int n = scale; n > 0; n -= 9) whole.multiply(limbPowerOfTen(n));
      if (binaryExponent >= 0) {
        whole.shiftLeft(binaryExponent);
      } else {
        const int point = -binaryExponent;
        if (whole.bit(point - 1)) beyond = whole.anyBitBelow(point - 1) ? 1 : 0;
        whole.shiftRight(point);
      }
    } else {
      // At 10^12 and above: the whole part divided by 10^-scale, the last
      // step by 10 on its own, as the digit it leaves decides.
      bool sticky = false;
      if (binaryExponent >= 0) {
        whole.shiftLeft(binaryExponent);
      } else {
        sticky = whole.anyBitBelow(-binaryExponent);
        whole.shiftRight(-binaryExponent);
      }
      for (int n = -scale - 1; n > 0; n -= 9) sticky |= whole.divide(limbPowerOfTen(n)) != 0;
      const std::uint32_t decider = whole.divide(10);
      beyond = decider != 5 ? (decider > 5 ? 1 : -1) : (sticky ? 1 : 0);
    }
    std::uint64_t quotient = whole.value();
    if (quotient < LOWEST) {
      --exponent;
      continue;
    }
    if (beyond > 0 || (beyond == 0 && quotient % 2 == 1)) ++quotient;
    if (quotient == BEYOND) {
      quotient = LOWEST;
      ++exponent;
    }
    return quotient;
  }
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

Text threeDigitField(double wholeNumber) {
  Text field = formatReal(wholeNumber, 3, 0);
  zeroFill(field);
  return field;
}

}  // namespace chipplan
