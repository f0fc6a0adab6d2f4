#include "text/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "job/real.h"
#include "support/reals.h"

namespace chipplan {
namespace {

using support::REAL_MIN;

// formatReal by another road: printf's exact "%.11e" gives the 12
// significant digits, taken as one whole number with the place value of its
// last digit, and whole-number arithmetic rounds that half up to where the
// text ends, `decimals` places or the 11th significant digit, whichever
// comes first.
std::string referenceFormatReal(double v, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 11);
  std::uint64_t rounded = 0;
  int last = -decimals;  // the place value of the last digit written, as a power of ten
  if (v != 0) {
    char sci[40];
    std::snprintf(sci, sizeof sci, "%.11e", std::fabs(v));
    const std::string mantissa = std::string(1, sci[0]) + std::string(sci + 2, 11);
    const int twelfth = std::atoi(std::strchr(sci, 'e') + 1) - 11;
    last = std::max(last, twelfth + 1);
    const int dropped = last - twelfth;
    if (dropped <= 12) {
      std::uint64_t scale = 1;
      for (int i = 0; i < dropped; ++i) scale *= 10;
      rounded = (std::stoull(mantissa) + scale / 2) / scale;
    }
  }
  // rounded * 10^(last + decimals): every digit written, the point left out,
  // and at least one before the point.
  const std::size_t places = static_cast<std::size_t>(decimals);
  std::string digits = std::to_string(rounded) + std::string(static_cast<std::size_t>(last + decimals), '0');
  if (rounded == 0) digits = "0";
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string body = v < 0 ? "-" : "";
  body += digits.substr(0, digits.size() - places);
  if (decimals > 0) body += "." + digits.substr(digits.size() - places);
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(body.size()))), ' ') + body;
}

// Values where digits turn over: halves and near-halves at every kept place,
// runs of nines, powers of ten and their neighbours, the ends of the range,
// exact ties, and random doubles spread over every magnitude from 1e-20 to
// 1.7e38.
std::vector<double> sweepValues() {
  // The negatives, -0.0 among them, are added at the end.
  std::vector<double> values = {0.0, REAL_MIN, REAL_MAX, 1e38, 2.675, 1.005, 0.125, 99999999999.5, 999999999995.0};
  // 12 digits and a tie, cut or rounded up at the 11th.
  for (double tie : {1234567890125.0, 1234567890135.0, 1234567890145.0, 123456789014.5}) values.push_back(tie);
  // Whole numbers about 2^39, where the digits stop being taken in 64 bits.
  for (double whole : {549755813887.0, 549755813888.0, 549755813889.0, 99999999999.0, 100000000000.0, 999999999999.0})
    values.push_back(whole);
  for (int k = -20; k <= 38; ++k) {
    const double power = std::pow(10.0, k);
    for (double near : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)}) values.push_back(near);
    // 9.5, 9.95, 9.995 ... and 0.5, 0.05 ... at this magnitude.
    double nines = 0;
    for (int places = 0; places <= 13; ++places) {
      nines = nines * 10 + 9;
      const double scale = std::pow(10.0, places);
      for (double half : {(nines + 0.5) / scale * power, 0.5 / scale * power, (nines * 10 + 5) / scale * power})
        for (double near : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) values.push_back(near);
    }
  }
  // Exact binary halves, quarters and eighths, which hit decimal ties.
  for (int n = 0; n < 2000; ++n) values.push_back(n / 8.0 + 0.5 * (n % 3));

  std::mt19937_64 random(20240614);
  std::uniform_real_distribution<double> leading(1.0, 10.0);
  std::uniform_int_distribution<int> magnitude(-20, 38);
  std::uniform_int_distribution<int> places(0, 12);
  std::uniform_int_distribution<std::int64_t> whole(0, 999'999'999'999'999);
  for (int n = 0; n < 8000; ++n) {
    values.push_back(leading(random) * std::pow(10.0, magnitude(random)));
    // A number as the operator types it: a few digits and a point.
    values.push_back(static_cast<double>(whole(random) % 10'000'000) / std::pow(10.0, places(random)));
    // Up to 15 digits, so the 12th and 13th are set exactly.
    values.push_back(static_cast<double>(whole(random)) / std::pow(10.0, places(random)));
    // Exact ties after the 12th significant digit.
    values.push_back(static_cast<double>(whole(random) % 1'000'000'000'000) + 0.5);
    values.push_back(static_cast<double>(whole(random) % 100'000'000'000) + 0.25);
  }
  const std::size_t positive = values.size();
  for (std::size_t i = 0; i < positive; ++i) values.push_back(-values[i]);
  return values;
}

struct RealCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

TEST(FormatReal, RoundsAndAlignsAsTheOperatorReadsIt) {
  const RealCase cases[] = {
      {2.5, 3, 0, "  3"},    {6.6, 1, 0, "7"},     {-0.4, 4, 0, "  -0"}, {0.5, 1, 0, "1"},        {-0.5, 1, 0, "-1"},
      {-2.5, 1, 0, "-3"},    {9.5, 1, 0, "10"},    {9.6, 1, 0, "10"},    {12.75, 6, 0, "    13"}, {250, 4, 0, " 250"},
      {0, 4, 0, "   0"},     {-0.0, 4, 0, "   0"}, {1142, 3, 0, "1142"}, {-2, 3, 0, " -2"},       {0.125, 1, 2, "0.13"},
      {-0.04, 4, 1, "-0.0"}, {0.04, 1, 0, "0"},    {12.4, 4, 0, "  12"}, {999.5, 1, 0, "1000"},   {2.675, 1, 2, "2.68"},
      {0.1, 1, 3, "0.100"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatReal(c.value, c.width, c.decimals).view(), c.text)
        << c.value << " width " << c.width << " decimals " << c.decimals;
}

TEST(FormatReal, KeepsElevenSignificantDigitsAndZeroesTheRest) {
  EXPECT_EQ(formatReal(123456789016, 1, 0).view(), "123456789020");
  EXPECT_EQ(formatReal(123456789014, 1, 0).view(), "123456789010");
  EXPECT_EQ(formatReal(99999999999.6, 1, 0).view(), "100000000000");
  EXPECT_EQ(formatReal(1.23456789016, 1, 11).view(), "1.23456789020");
  EXPECT_EQ(formatReal(1e38, 1, 0).view(), "100000000000000000000000000000000000000");
}

TEST(FormatReal, DecimalsAboveElevenCountAsEleven) {
  EXPECT_EQ(formatReal(0.5, 1, 20).view(), "0.50000000000");
  EXPECT_EQ(formatReal(1e-30, 1, 11).view(), "0.00000000000");
  EXPECT_EQ(formatReal(-1e-30, 1, 11).view(), "-0.00000000000");
}

TEST(FormatReal, GivesTheDigitsOfAnIndependentReference) {
  int mismatches = 0;
  int width = 0;
  for (const double value : sweepValues())
    for (int decimals = 0; decimals <= 12; ++decimals) {
      width = (width + 7) % 61;
      const std::string expected = referenceFormatReal(value, width, decimals);
      if (formatReal(value, width, decimals).view() != expected && ++mismatches <= 10)
        ADD_FAILURE() << std::hexfloat << value << " width " << width << " decimals " << decimals << ": expected \""
                      << expected << "\", got \"" << formatReal(value, width, decimals).view() << '"';
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(FormatInt, RightAlignsWithoutCutting) {
  EXPECT_EQ(formatInt(7, 0).view(), "7");
  EXPECT_EQ(formatInt(7, 2).view(), " 7");
  EXPECT_EQ(formatInt(-12, 2).view(), "-12");
  EXPECT_EQ(formatInt(3, 4).view(), "   3");
  EXPECT_EQ(formatInt(0, -3).view(), "0");
  EXPECT_EQ(formatInt(-2147483648LL, 1).view(), "-2147483648");
}

TEST(ZeroFill, ReplacesEverySpaceAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"  5", "005"}, {" -2", "0-2"}, {"1142", "1142"}, {"a b ", "a0b0"}, {"", ""}};
  for (const auto& [before, after] : cases) {
    Text text(std::string_view{before});
    zeroFill(text);
    EXPECT_EQ(text.view(), after);
  }
}

TEST(ThreeDigitField, FillsToThreeAndNeverCuts) {
  const std::pair<double, const char*> cases[] = {{0, "000"}, {7, "007"}, {42.4, "042"}, {999, "999"}, {1142, "1142"}};
  for (const auto& [value, field] : cases) EXPECT_EQ(threeDigitField(value).view(), field) << value;
}

}  // namespace
}  // namespace chipplan
