#include "jobfile/job_file_report.h"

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
  if (++problemCount_ <= MAX_LISTED_PROBLEMS) problems_.push_back(located(file, line, what));
}

void JobFileReport::note(std::string_view file, long line, std::string_view what) {
  notes_.push_back(located(file, line, what));
}

std::vector<std::string> JobFileReport::problems() const {
  std::vector<std::string> lines = problems_;
  if (problemCount_ > MAX_LISTED_PROBLEMS)
    lines.push_back("and " + std::to_string(problemCount_ - MAX_LISTED_PROBLEMS) + " more problems");
  return lines;
}

}  // namespace chipplan
