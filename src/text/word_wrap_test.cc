#include "text/word_wrap.h"

#include <gtest/gtest.h>

namespace chipplan {
namespace {

TEST(WordWrap, BreaksLongLinesAtTheLastBlankThatFits) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"one two three\n", 9, "one two\nthree\n"},
      {"one two three\n", 7, "one two\nthree\n"},  // exactly the width fits
      {"one two three\n", 13, "one two three\n"},  // so does a whole line
      {"one two\nthree four five\n", 10, "one two\nthree four\nfive\n"},
      {"abcdefghij kl\n", 4, "abcd\nefgh\nij\nkl\n"},  // a word longer than the width is cut
      {" lead\n", 3, " le\nad\n"},                     // no empty line for a leading blank
      {"no line end here", 8, "no line\nend here"},
      {"one two three\n", 0, "one two three\n"},
      {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(wrappedAtWords(c.text, c.width), c.wrapped) << c.text << " " << c.width;
}

}  // namespace
}  // namespace chipplan
