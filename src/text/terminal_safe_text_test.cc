/*
 * Runs terminalSafe over a table of inputs and compares each whole result, so that what passes and
 * what is escaped are checked together.
 */
#include "text/terminal_safe_text.h"

#include <gtest/gtest.h>

namespace chipplan {
namespace {

using namespace std::string_literals;

TEST(TerminalSafeText, ControlsAndBytesThatAreNoUtf8AreEscapedPrintableUtf8Passes) {
  // A literal is split where a hex digit follows a hex escape, since "\x9B2" would be read as one
  // escape.
  const struct {
    const char* name;
    // A std::string because one row holds a NUL: its s suffix keeps the full length, where a const
    // char* would end the text after "a".
    std::string text;
    std::string shown;
  } cases[] = {
      {"printable ASCII", "U3 at 90, R1", "U3 at 90, R1"},
      {"the program's own degree sign, ohms, Cyrillic", "90° 10kΩ Микросхема", "90° 10kΩ Микросхема"},
      {"a four-byte character", "\xF0\x9F\x94\xA7", "\xF0\x9F\x94\xA7"},
      {"a screen clear", "U\x1B[2J", "U\\x1b[2J"},
      {"a window title", "\x1B]0;title\x07", "\\x1b]0;title\\x07"},
      {"a NUL, a tab, a line end, DEL", "a\0b\tc\nd\x7F"s, "a\\x00b\\x09c\\x0ad\\x7f"},
      {"a C1 control in UTF-8 and raw",
       "\xC2\x9B"
       "2J \x9B",
       "\\xc2\\x9b2J \\x9b"},
      {"the first character past the C1 controls", "\xC2\xA0", "\xC2\xA0"},
      {"an overlong slash", "\xC0\xAF \xE0\x80\xAF", "\\xc0\\xaf \\xe0\\x80\\xaf"},
      {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a cut sequence, then ASCII",
       "\xE2\x82"
       "A",
       "\\xe2\\x82A"},
      {"a code page 866 byte", "\x8C\xA8", "\\x8c\\xa8"},
  };
  for (const auto& c : cases) EXPECT_EQ(terminalSafe(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace chipplan
