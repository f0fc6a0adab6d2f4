// What a pattern finds in a text, for checking generated markup.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace chipplan::support {

// The first group of every match of the pattern, in the order they stand.
inline std::vector<std::string> firstGroups(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

}  // namespace chipplan::support
