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
  if (++problemCount_ <= MAX_LISTED_PROBLEMS) problems_.push_back({line, located(file, line, what)});
}

void JobFileReport::note(std::string_view file, long line, std::string_view what) {
  notes_.push_back(located(file, line, what));
}

void JobFileReport::misuse(std::string_view file, long line, std::string_view what) {
  misused_ = true;
  problem(file, line, what);
}

std::vector<std::string> JobFileReport::problems() const {
  std::vector<Problem> sorted = problems_;
  const auto place = [](const Problem& p) { return p.line > 0 ? p.line : std::numeric_limits<long>::max(); };
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const Problem& a, const Problem& b) { return place(a) < place(b); });
  std::vector<std::string> lines;
  for (Problem& problem : sorted) lines.push_back(std::move(problem.text));
  if (problemCount_ > MAX_LISTED_PROBLEMS)
    lines.push_back("and " + std::to_string(problemCount_ - MAX_LISTED_PROBLEMS) + " more problems");
  return lines;
}

}  // namespace chipplan
