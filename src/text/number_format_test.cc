#include "text/number_format.h"

#include <gtest/gtest.h>

namespace chipplan {
namespace {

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

}  // namespace
}  // namespace chipplan
