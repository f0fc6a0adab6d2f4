/*
 * Checks globMatches on short patterns and on one that would punish heavy backtracking.
 */
#include "jobfile/glob_match.h"

#include <gtest/gtest.h>

namespace chipplan {
namespace {

// Includes the odd sets: "[]]x" takes the first "]" as a member, and the unclosed "a[bc" matches
// its bracket literally.
TEST(GlobMatches, MatchesTheWholeText) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  } const cases[] = {
      {"U*", "U1", true},         {"U*", "UART1", true},         {"U*", "XU1", false},
      {"U?", "U1", true},         {"U?", "U12", false},          {"*", "", true},
      {"U1", "u1", false},        {"IC[0-9]*", "IC12", true},    {"IC[0-9]*", "ICX", false},
      {"[!R]*", "C1", true},      {"[!R]*", "R1", false},        {"[]]x", "]x", true},
      {"a[bc", "a[bc", true},     {"*74HC*", "SN74HC04N", true}, {"*.*", "abc", false},
      {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},    {"SOIC-*", "SOIC-14", true},
  };
  for (const Case& c : cases) EXPECT_EQ(globMatches(c.pattern, c.text), c.matches) << c.pattern << " " << c.text;
}

// The missing "b" makes the match fail only at the end of the text. Going back to the last star
// alone costs about one step per character; trying each way to share 5000 characters among eight
// stars would not end in reasonable time.
TEST(GlobMatches, StarsAgainstALongTextEndInLittleTime) {
  const std::string text(5000, 'a');
  EXPECT_FALSE(globMatches("*a*a*a*a*a*a*a*b", text));
}

}  // namespace
}  // namespace chipplan
