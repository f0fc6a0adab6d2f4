#include "jobfile/glob_match.h"

#include <cstddef>

namespace chipplan {

namespace {

// Matches the set that opens at pattern[at] ("[") against c; gives the
// position after its "]", or npos for an unclosed set, taken literally.
std::size_t matchSet(std::string_view pattern, std::size_t at, char c, bool& matched) {
  std::size_t i = at + 1;
  const bool negated = i < pattern.size() && pattern[i] == '!';
  if (negated) ++i;
  bool inSet = false;
  // A "]" right after the opening stands for itself.
  for (bool first = true; i < pattern.size() && (first || pattern[i] != ']'); first = false) {
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      inSet = inSet || (pattern[i] <= c && c <= pattern[i + 2]);
      i += 3;
    } else {
      inSet = inSet || pattern[i] == c;
      ++i;
    }
  }
  if (i >= pattern.size()) return std::string_view::npos;
  matched = inSet != negated;
  return i + 1;
}

}  // namespace

bool globMatches(std::string_view pattern, std::string_view text) {
  // Iterative, going back only to the last "*": linear in practice and never
  // exponential.
  std::size_t p = 0, t = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = ++p;
      starT = t;
      continue;
    }
    if (p < pattern.size()) {
      bool matched = false;
      std::size_t after = p + 1;
      if (pattern[p] == '[') {
        after = matchSet(pattern, p, text[t], matched);
        if (after == std::string_view::npos) {
          matched = text[t] == '[';
          after = p + 1;
        }
      } else {
        matched = pattern[p] == '?' || pattern[p] == text[t];
      }
      if (matched) {
        p = after;
        ++t;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace chipplan
