// Shell-style patterns over a whole text, as the options name designators,
// values and packages.
#pragma once

#include <string_view>

namespace chipplan {

// Whether `pattern` matches all of `text`: "*" any run of characters, "?"
// one character, "[abc]", "[a-z]" and "[!a-z]" one character of a set;
// every other character itself, case counting.
bool globMatches(std::string_view pattern, std::string_view text);

}  // namespace chipplan
