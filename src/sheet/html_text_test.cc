/*
 * Checks escaping against a table of good and broken byte strings, and timestamps at calendar
 * edges.
 */
#include "sheet/html_text.h"

#include <gtest/gtest.h>

namespace chipplan {
namespace {

TEST(HtmlEscaped, MarkupCharactersBecomeReferencesAndBadBytesTheReplacementCharacter) {
  // The broken rows fix one replacement per bad byte, not per sequence: two for C0 AF, three for
  // ED A0 80.
  const struct {
    std::string_view text, expected;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"a<b>&c\"d'e", "a&lt;b&gt;&amp;c&quot;d&#39;e"},
      {"плата № 1.csv", "плата № 1.csv"},
      {"cp866 \x8F\xA8.txt", "cp866 \xEF\xBF\xBD\xEF\xBF\xBD.txt"},  // not UTF-8
      {"cut \xD0", "cut \xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"bell\x07 tab\t", "bell\xEF\xBF\xBD tab\t"},
  };
  for (const auto& c : cases) EXPECT_EQ(htmlEscaped(c.text), c.expected) << c.text;
}

TEST(IsoUtcTime, CalendarDateAndTimeOfDay) {
  EXPECT_EQ(isoUtcTime(0), "1970-01-01T00:00:00Z");
  // The last second before a leap day; 2000 has one because it divides by 400.
  EXPECT_EQ(isoUtcTime(951782399), "2000-02-28T23:59:59Z");
  EXPECT_EQ(isoUtcTime(951782400), "2000-02-29T00:00:00Z");
  EXPECT_EQ(isoUtcTime(1766670000), "2025-12-25T13:40:00Z");
  // Fails if days are rounded towards zero.
  EXPECT_EQ(isoUtcTime(-1), "1969-12-31T23:59:59Z");
  EXPECT_EQ(isoUtcTime(253402300799), "9999-12-31T23:59:59Z");
}

}  // namespace
}  // namespace chipplan
