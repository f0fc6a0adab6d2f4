/*
 * Exercises the helpers that cut up one line of a placement or job file: choosing the separator,
 * splitting into fields and reading short numbers. The accepted cases run as tables, with the
 * input text added to the failure message. The tests share no state, so each can run alone.
 */
#include "jobfile/line_fields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace chipplan {
namespace {

using ::testing::ElementsAreArray;

// Preference shows where two candidates meet: the tab wins over the comma in "X, mm", and a
// semicolon inside quotes is passed over, so the header with "Part;1" falls through to blanks.
TEST(SeparatorOf, TakesTabThenSemicolonThenCommaOutsideQuotesElseBlanks) {
  struct Case {
    const char* header;
    Separator separator;
  } const cases[] = {
      {"Ref,Val,Package,PosX,PosY,Rot,Side", Separator::COMMA},
      {"Designator;Mid X;Mid Y;Rotation", Separator::SEMICOLON},
      {"Designator\tX, mm\tY\tRot", Separator::TAB},
      {"# Ref     Val       Package   PosX   PosY   Rot  Side", Separator::BLANKS},
      {"\"Part;1\" X Y Rot", Separator::BLANKS},
      {"Part,\"Mid;X\",Y", Separator::COMMA},
  };
  for (const Case& c : cases) EXPECT_EQ(separatorOf(c.header), c.separator) << c.header;
}

// An empty line is one empty field between commas but no field between blanks, and a trailing
// comma adds an empty last field. The comma of 12,5 stays in its field as text.
TEST(SplitFields, TrimsUnquotesAndKeepsEmptyFields) {
  struct Case {
    const char* line;
    Separator separator;
    std::vector<std::string> fields;
  } const cases[] = {
      {"U1, 10k ,SOIC-8", Separator::COMMA, {"U1", "10k", "SOIC-8"}},
      {"U1,,3,", Separator::COMMA, {"U1", "", "3", ""}},
      {"\"U1\",\"10k, 1%\",\"say \"\"hi\"\"\"", Separator::COMMA, {"U1", "10k, 1%", "say \"hi\""}},
      {"  \" a b \" ,c", Separator::COMMA, {" a b ", "c"}},
      {"U1;12,5;7", Separator::SEMICOLON, {"U1", "12,5", "7"}},
      {"U1\t 12 \t\t7", Separator::TAB, {"U1", "12", "", "7"}},
      {"  U1    74HC04   \"SOIC 14\"  1.5\t-2  top  ",
       Separator::BLANKS,
       {"U1", "74HC04", "SOIC 14", "1.5", "-2", "top"}},
      {"", Separator::BLANKS, {}},
      {"", Separator::COMMA, {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> fields;
    ASSERT_TRUE(splitFields(c.line, c.separator, fields)) << c.line;
    EXPECT_THAT(fields, ElementsAreArray(c.fields)) << c.line;
  }
}

TEST(SplitFields, RefusesAQuoteLeftOpen) {
  std::vector<std::string> fields;
  EXPECT_FALSE(splitFields("U1,\"10k", Separator::COMMA, fields));
  EXPECT_FALSE(splitFields("U1 \"10k", Separator::BLANKS, fields));
}

TEST(ShortDecimal, TakesOneToFourDigitsAndNothingElse) {
  const std::pair<const char*, int> numbers[] = {{"0", 0}, {"7", 7}, {"0042", 42}, {"9999", 9999}};
  for (const auto& [text, number] : numbers) EXPECT_EQ(shortDecimal(text), number) << text;
  // The empty text gives none rather than 0.
  for (const char* text : {"", "12345", "+1", "-1", " 1", "1a"}) EXPECT_EQ(shortDecimal(text), std::nullopt) << text;
}

}  // namespace
}  // namespace chipplan
