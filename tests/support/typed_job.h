// A job that asks every question of the dialogue: one chip, then that chip
// corrected with other values. Tests type it with one mistake in it and
// expect what it shows typed right, with the question asked once more.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace chipplan::support {

inline const std::vector<std::string> TYPED_JOB = {"1", "35 16", "40", "30", "12", "0", "1",
                                                   "1", "45",    "50", "7",  "1",  "0"};
// Each question where it is first asked in TYPED_JOB.
enum class Question : std::size_t { COUNT, BASE_HOLE, X, Y, CODE, KEY, REVIEW, CHIP_NUMBER };

// The job a line an answer, `mistake` typed as a line of its own before the
// first answer to `question`, then `after`.
inline std::string typedJob(Question question, const std::string& mistake, const std::string& after = "") {
  std::string lines;
  for (std::size_t i = 0; i < TYPED_JOB.size(); ++i) {
    if (i == static_cast<std::size_t>(question)) lines += mistake + "\n";
    lines += TYPED_JOB[i] + "\n";
  }
  return lines + after;
}

inline std::string typedJob(const std::string& after = "") {
  std::string lines;
  for (const std::string& answer : TYPED_JOB) lines += answer + "\n";
  return lines + after;
}

// What `shown` becomes when the first `prompt` is answered wrongly: the line
// saying why, then the prompt again.
inline std::string askedAgain(std::string shown, const std::string& prompt, const std::string& line) {
  shown.insert(shown.find(prompt) + prompt.size(), line + prompt);
  return shown;
}

}  // namespace chipplan::support
