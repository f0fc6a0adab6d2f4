/*
 * Checks holdsControlKeys against a table of lines, from plain digits and an empty line to escape
 * sequences, DEL, NUL and a carriage return.
 */
#include "posix/control_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace chipplan {
namespace {

TEST(ControlKeys, OnlyBytesThatNoAnswerHoldsCount) {
  // Literals are split after \x7f and \0 because a digit following directly would join the escape.
  // The line with NUL gives its length, 4, or it would end after the "1".
  const std::pair<std::string, bool> cases[] = {
      {"210\n", false},
      {"12\t13\n", false},
      {"", false},
      {"\x8f\xe0\xa8\xa2\xa5\xe2\n", false},  // CP866 letters are not keys
      {"20\x1b[D1\n", true},
      {"\x1bOH2\n", true},
      {"2\x7f"
       "1\n",
       true},
      {std::string("1\0"
                   "2\n",
                   4),
       true},
      {"12\r\n", true},
  };
  for (const auto& [line, holds] : cases) EXPECT_EQ(holdsControlKeys(line), holds) << line;
}

}  // namespace
}  // namespace chipplan
