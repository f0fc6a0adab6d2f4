/*
 * Checks that rules are read and matched in file order, and that each wrong line is reported while
 * the good ones are kept.
 */
#include "jobfile/type_codes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/memory_input_file.h"

namespace chipplan {
namespace {

using ::testing::ElementsAre;

TEST(TypeCodes, TriesTheLinesInOrderAgainstValueThenPackage) {
  // The first part matches all three patterns and gets 12 from the first. NE555 gets 40 through
  // its package SOIC-8, and in DIP-8 it falls through to "*". The CRLF on the last line must not
  // spoil the -180.
  support::MemoryInputFile file("types.csv",
                                "# value or package, code, rotation\n"
                                "74HC04,12\n"
                                "SOIC-*,40,90\n"
                                "*,999,-180\r\n");
  JobFileReport report;
  const TypeCodes codes = readTypeCodes(file, report);
  // Fatal, since the lookups below mean nothing after a failed read.
  ASSERT_TRUE(report.ok());
  struct Case {
    const char* value;
    const char* package;
    double code, rotation;
  } const cases[] = {
      {"74HC04", "SOIC-14", 12, 0},
      {"NE555", "SOIC-8", 40, 90},
      {"NE555", "DIP-8", 999, -180},
  };
  for (const Case& c : cases) {
    const TypeRule* rule = typeRuleFor(codes, c.value, c.package);
    ASSERT_NE(rule, nullptr) << c.value;
    EXPECT_EQ(rule->code, c.code) << c.value;
    EXPECT_EQ(rule->rotation, c.rotation) << c.value;
  }
  // Without a catch-all pattern a part can be left with no rule, which gives null.
  EXPECT_EQ(typeRuleFor(TypeCodes{{{"74*", 1, 0}}}, "NE555", "DIP-8"), nullptr);
}

TEST(TypeCodes, ListsEveryWrongLine) {
  support::MemoryInputFile file("types.csv", "74HC04\n7400,1000\n7402,5,ninety\n7404,5\n7408,x\n");
  JobFileReport report;
  const TypeCodes codes = readTypeCodes(file, report);
  EXPECT_THAT(report.problems(), ElementsAre("types.csv:1: not a line PATTERN,CODE[,ROTATION]",
                                             "types.csv:2: '1000' is no type code 0..999",
                                             "types.csv:3: 'ninety' is no rotation in degrees (-360..360)",
                                             "types.csv:5: 'x' is no type code 0..999"));
  // Fatal on a mismatch, because the next check reads the first rule.
  ASSERT_EQ(codes.rules.size(), 1u);
  EXPECT_EQ(codes.rules[0].pattern, "7404");
}

}  // namespace
}  // namespace chipplan
