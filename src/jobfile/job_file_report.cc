/*
 * Collects problems and notes as finished text and sorts the row problems only when they are asked
 * for. The problem count is kept apart from the stored texts, so ok() and the closing total stay
 * right when texts are dropped.
 */
#include "jobfile/job_file_report.h"

#include <algorithm>

namespace chipplan {

namespace {

std::string located(std::string_view file, long line, std::string_view what) {
  std::string text(file);
  if (line > 0) text += ":" + std::to_string(line);
  text += ": ";
  text += what;
  return text;
}

}  // namespace

void JobFileReport::problem(std::string_view file, long line, std::string_view what) {
  ++problemCount_;
  if (line <= 0)
    wholeFile_.push_back(located(file, line, what));
  else if (rows_.size() < MAX_LISTED_PROBLEMS)
    rows_.push_back({line, located(file, line, what)});
}

void JobFileReport::note(std::string_view file, long line, std::string_view what) {
  notes_.push_back(located(file, line, what));
}

void JobFileReport::misuse(std::string_view file, long line, std::string_view what) {
  misused_ = true;
  problem(file, line, what);
}

// Sorts a copy, keeping the reported order within a line. With 2 whole-file problems and 60 of
// rows, it lists 2 + 48 and then "and 12 more problems".
std::vector<std::string> JobFileReport::problems() const {
  std::vector<Problem> sorted = rows_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
  std::vector<std::string> lines = wholeFile_;
  for (Problem& problem : sorted) {
    if (lines.size() == MAX_LISTED_PROBLEMS) break;
    lines.push_back(std::move(problem.text));
  }
  if (problemCount_ > lines.size())
    lines.push_back("and " + std::to_string(problemCount_ - lines.size()) + " more problems");
  return lines;
}

}  // namespace chipplan
