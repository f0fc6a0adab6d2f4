#include "dialogue/console_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "job/real.h"
#include "support/fake_console.h"
#include "support/reals.h"

namespace chipplan {
namespace {

using support::FakeConsole;
using support::REAL_MIN;
using support::stopCodeOf;

std::optional<std::int64_t> intOf(const std::string& line) {
  FakeConsole console(line);
  ConsoleReader reader(console);
  return reader.readInt();
}

std::optional<double> realOf(const std::string& line) {
  FakeConsole console(line);
  ConsoleReader reader(console);
  return reader.readReal();
}

TEST(ReadInt, AcceptsDecimalAndHexadecimalItems) {
  const std::pair<const char*, std::int64_t> valid[] = {
      {"12", 12},
      {"  12   7", 12},
      {"-0", 0},
      {"+5", 5},
      {"$10", 16},
      {"$FFFFFFFF", -1},
      {"-$10", -16},
      {"$7fff", 32767},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648LL},
      {"40000", 40000},
      {"\n\n\t 3\r\n", 3},
      {"$00000000001", 1},
  };
  for (const auto& [text, value] : valid) EXPECT_EQ(intOf(text), value) << text;
}

TEST(ReadInt, RejectsWhatIsNotAWholeNumber) {
  for (const char* text : {"abc", "12.0", "1e2", "12abc", "+", "-", "$", "0x10", "1.0", "2147483648", "-2147483649",
                           "$100000000", "$G", "--1", "1,5"})
    EXPECT_FALSE(intOf(text)) << text;
}

TEST(ReadReal, AcceptsEveryMantissaForm) {
  const std::pair<const char*, double> valid[] = {
      {"5", 5},
      {"5.", 5},
      {"5.25", 5.25},
      {".5", 0.5},
      {".", 0},
      {"-.", 0},
      {"-0", 0},
      {"+12.3", 12.3},
      {"1e0", 1},
      {"1.0", 1},
      {"1E2", 100},
      {"1e+2", 100},
      {"25e-1", 2.5},
      {"1e$A", 1e10},
      {"1e38", 1e38},
      {"1e-45", 0},
      {".e5", 0},
      {"-250", -250},
      {"0.000001e-32", 1e-38},
      // The largest magnitude, exactly, in several spellings.
      {"170141183460314489226776631181521715200", REAL_MAX},
      {"-170141183460314489226776631181521715200", -REAL_MAX},
      {"000170141183460314489226776631181521715200", REAL_MAX},
      {"0.0000170141183460314489226776631181521715200e43", REAL_MAX},
      {"1.701411834603144892267766311815217152e38", REAL_MAX},
      {"17014118346031448922677663118152171520e1", REAL_MAX},
      // 2^-128 itself has 90 digits, more than an item holds: these lie just
      // below and just above it, and all share its nearest double.
      {"2.93873587705571876992e-39", 0},
      {"-2.93873587705571876992e-39", 0},
      {"2.93873587705571876993e-39", REAL_MIN},
      {"2.93873587705571876992184134305561419e-39", 0},
      {"2.93873587705571876992184134305561420e-39", REAL_MIN},
      {"-2.93873587705571876992184134305561420e-39", -REAL_MIN},
  };
  for (const auto& [text, value] : valid) {
    const auto read = realOf(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(*read, value) << text;
    EXPECT_FALSE(std::signbit(*read) && *read == 0) << text << " gave a negative zero";
  }
}

TEST(ReadReal, GivesTheNearestDoubleTiesToEven) {
  const std::pair<const char*, double> cases[] = {
      {"0.1", 0.1},
      {"9007199254740993", 9007199254740992.0},  // 2^53 + 1, halfway: to the even neighbour
      {"9007199254740995", 9007199254740996.0},
      {"9007199254740993.0000000000000000001", 9007199254740994.0},
      {"1152921504606847104", 1152921504606846976.0},  // 2^60 + 2^7
      {"1152921504606847104.00000000000000001", 1152921504606847232.0},
      // Either side of 1 + 2^-53 at the most digits a mantissa may have.
      {"1.00000000000000011102230246251565404", 1.0},
      {"1.00000000000000011102230246251565405", 1.0000000000000002},
      {"123456789012345678901234567890123456789e-20", 1234567890123456789.01234567890123456789},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(realOf(text), value) << text;
}

// Short mantissas with a small scale take a path of their own; it must give
// the same double as the full conversion, bit for bit, also at its limits
// (15 digits, 10^22) and just past them.
TEST(ReadReal, ShortNumbersRoundAsTheFullConversionDoes) {
  const auto fullConversion = [](const std::string& digits, int scale) {
    const std::string text = digits + "e" + std::to_string(scale);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  std::mt19937_64 random(866);
  for (int i = 0; i < 20000; ++i) {
    const auto length = static_cast<int>(random() % 16) + 1;
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(digits.size()) < length) digits += static_cast<char>('0' + random() % 10);
    const int scale = static_cast<int>(random() % 47) - 23;
    if (length + scale > 38) continue;  // beyond the real range
    // The same number once as digits and an exponent, once with a point.
    const int pointAt = static_cast<int>(random() % static_cast<std::uint64_t>(length + 1));
    const std::string pointed = digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
                                digits.substr(static_cast<std::size_t>(pointAt)) + "e" +
                                std::to_string(scale + length - pointAt);
    const double expected = fullConversion(digits, scale);
    for (const std::string& text : {digits + "e" + std::to_string(scale), pointed}) {
      const auto read = realOf(text);
      ASSERT_TRUE(read) << text;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected)) << text;
    }
  }
}

TEST(ReadReal, RejectsBadSyntaxAndValuesOutsideTheRealRange) {
  for (const char* text : {"abc", "+", "-", "e5", "+e5", "1,5", "1.2.3", "1e", "1e1.5", "2e38", "1e64", "1e-64", "1e39",
                           "12x", "0.000000000001e-63", "200000000000000000000000000000000000000e-10"})
    EXPECT_FALSE(realOf(text)) << text;
  // One above the largest magnitude, though its nearest double is that
  // magnitude: in the value, or in the mantissa's digits taken as a whole
  // number, the point ignored.
  for (const char* text : {"170141183460314489226776631181521715201", "-170141183460314489226776631181521715201",
                           "0170141183460314489226776631181521715201", "170141183460314489226776631181521715201e-37",
                           "1.70141183460314489226776631181521715201e38", "1.7014118346031448922677663118152171521e38",
                           "17014118346031448922677663118152171520.1e1", "170141183460314489226776631181521715200.5",
                           "170141183460314489226776631181521715200.0"})
    EXPECT_FALSE(realOf(text)) << text;
  EXPECT_TRUE(realOf("1.7e38"));
  EXPECT_EQ(realOf("0.00000000001e-63"), 0.0);
}

TEST(ConsoleReader, AnItemLongerThanItsLimitIsInvalidAndNoPartOfItIsReadOn) {
  const std::string zeros(REAL_ITEM_LENGTH - 2, '0');
  FakeConsole console(zeros + "523 " + zeros + "23 7\n");
  ConsoleReader reader(console);
  EXPECT_FALSE(reader.readReal());
  EXPECT_EQ(reader.readReal(), 23);  // the limit itself, leading zeros and all
  EXPECT_EQ(reader.readReal(), 7);

  FakeConsole ints(std::string(INT_ITEM_LENGTH, '0') + "7 8\n" + std::string(INT_ITEM_LENGTH, '0') + "\n");
  ConsoleReader intReader(ints);
  EXPECT_FALSE(intReader.readInt());
  EXPECT_EQ(intReader.readInt(), 8);
  EXPECT_EQ(intReader.readInt(), 0);

  // Dropping the line drops the tail with it, and only that line.
  FakeConsole dropped(std::string(INT_ITEM_LENGTH + 1, '1') + "\n12\n");
  ConsoleReader droppedReader(dropped);
  EXPECT_FALSE(droppedReader.readInt());
  droppedReader.discardLine();
  EXPECT_EQ(droppedReader.readInt(), 12);
}

TEST(ConsoleReader, DiscardLineDropsTheRestOrWaitsForAWholeLine) {
  FakeConsole console("12 junk\nnext line\n34\n");
  ConsoleReader reader(console);
  EXPECT_EQ(reader.readInt(), 12);
  reader.discardLine();
  EXPECT_EQ(console.unread(), "next line\n34\n");
  reader.discardLine();  // nothing pending: the whole next line goes
  EXPECT_EQ(reader.readInt(), 34);
  reader.discardLine();
  EXPECT_EQ(console.unread(), "");
  reader.discardLine();  // the input has ended: returns at once
}

TEST(ConsoleReader, EndedInputGivesValidZerosAndSaysSo) {
  FakeConsole console(" \n");
  ConsoleReader reader(console);
  EXPECT_EQ(reader.readInt(), 0);
  EXPECT_TRUE(reader.endedBeforeItem());
  EXPECT_EQ(reader.readReal(), 0.0);
  EXPECT_TRUE(reader.endedBeforeItem());
  // The last item may end with the input instead of a line end.
  FakeConsole partial("  \n 17");
  ConsoleReader partialReader(partial);
  EXPECT_EQ(partialReader.readInt(), 17);
  EXPECT_FALSE(partialReader.endedBeforeItem());
}

// A request reads `items` reals and gives its stop code, or 0.
int requestCode(const std::string& input, int items, EndOfInput atEnd) {
  FakeConsole console(input);
  ConsoleReader reader(console);
  return stopCodeOf([&] {
    NumericRequest request(reader, atEnd);
    for (int i = 0; i < items; ++i) request.realItem();
    request.finish();
  });
}

TEST(NumericRequest, AnItemTheInputEndedBeforeStopsTheRunUnlessItMayBeMissing) {
  struct Case {
    const char* input;
    int items;
    int code;
    int codeWhereMissingIsZero;
  };
  const Case cases[] = {
      {"", 1, 100, 0},    {"\n\n  \n", 1, 100, 0}, {"12", 1, 0, 0}, {"12\n", 2, 100, 0},  // the base hole's Y
      {"12 13", 2, 0, 0}, {"abc", 2, 106, 106},  // after an invalid item nothing more is read
  };
  for (const Case& c : cases) {
    EXPECT_EQ(requestCode(c.input, c.items, EndOfInput::STOPS), c.code) << c.input;
    EXPECT_EQ(requestCode(c.input, c.items, EndOfInput::READS_AS_ZERO), c.codeWhereMissingIsZero) << c.input;
  }
}

TEST(NumericRequest, StoresThenDropsTheLineThenStopsOnAnInvalidItem) {
  FakeConsole console("abc 5\nrest\n");
  ConsoleReader reader(console);
  double stored = -1;
  EXPECT_EQ(stopCodeOf([&] {
              NumericRequest request(reader);
              stored = request.realItem();
              request.finish();
            }),
            106);
  EXPECT_EQ(stored, 0);  // an invalid item gives 0, which is stored
}

TEST(NumericRequest, LaterItemsAfterAnInvalidOneTakeNoInput) {
  FakeConsole console("x 7\n");
  ConsoleReader reader(console);
  double second = -1;
  EXPECT_EQ(stopCodeOf([&] {
              NumericRequest request(reader);
              request.realItem();
              second = request.realItem();
              request.finish();
            }),
            106);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(reader.readInt(), 7);  // still pending after the failed request
}

TEST(NumericRequest, AnIntegerOutsideSixteenBitsIsARangeStop) {
  for (const char* text : {"40000\n", "-32769\n", "$8000\n"}) {
    FakeConsole console(text);
    ConsoleReader reader(console);
    EXPECT_EQ(stopCodeOf([&] {
                NumericRequest request(reader);
                request.intItem();
                request.finish();
              }),
              201)
        << text;
  }
}

TEST(NumericRequest, ReadsTwoItemsAcrossLines) {
  FakeConsole console("12\n\n13 99\nnext\n");
  ConsoleReader reader(console);
  NumericRequest request(reader);
  EXPECT_EQ(request.realItem(), 12);
  EXPECT_EQ(request.realItem(), 13);
  request.finish();
  EXPECT_EQ(console.unread(), "next\n");
}

}  // namespace
}  // namespace chipplan
