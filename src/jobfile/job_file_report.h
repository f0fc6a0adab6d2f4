// What reading a job file found: the problems that keep its job from being
// run, and the notes on what was left out. The run driver prints both.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace chipplan {

class JobFileReport {
 public:
  // Enough to fix a file by; a huge broken file must not fill memory with
  // one line for each of its rows.
  static constexpr std::size_t MAX_LISTED_PROBLEMS = 50;

  // "FILE:LINE: what", or "FILE: what" for line 0.
  void problem(std::string_view file, long line, std::string_view what);
  void note(std::string_view file, long line, std::string_view what);
  // A problem of the command line that only the file shows, such as
  // --columns for a file with a header: a usage error, not the file's.
  void misuse(std::string_view file, long line, std::string_view what);

  bool misused() const { return misused_; }
  bool ok() const { return problemCount_ == 0; }
  // Each without a line end: those of the whole file first, as what to fix
  // first, then the rows' in the order of their lines; past
  // MAX_LISTED_PROBLEMS, one last line counts the rest.
  std::vector<std::string> problems() const;
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  struct Problem {
    long line;
    std::string text;
  };
  // Every one of the whole file, each from a check made once; the rows' up
  // to MAX_LISTED_PROBLEMS.
  std::vector<std::string> wholeFile_;
  std::vector<Problem> rows_;
  std::size_t problemCount_ = 0;
  bool misused_ = false;
  std::vector<std::string> notes_;
};

}  // namespace chipplan
