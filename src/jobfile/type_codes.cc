/*
 * Reads type rules from lines of text and finds the rule for a part. A malformed line is reported
 * and skipped so the lines after it are still checked, while an overlong line or one rule too many
 * ends the reading. Rules keep the order of the file, and the lookup takes the first that fits, so
 * a narrow pattern must stand before a broad one.
 */
#include "jobfile/type_codes.h"

#include <cmath>

#include "jobfile/glob_match.h"
#include "jobfile/line_fields.h"
#include "jobfile/number_field.h"

namespace chipplan {

namespace {

// Far more than the chips of a cassette; a file beyond it is no rule list.
constexpr std::size_t MAX_RULES = 10000;

}  // namespace

TypeCodes readTypeCodes(InputFile& file, JobFileReport& report) {
  TypeCodes codes;
  std::string line;
  std::vector<std::string> fields;
  for (long number = 1; file.readLine(line); ++number) {
    const std::string_view text = lineContent(line, number);
    if (isBlank(text) || isComment(text)) continue;
    // Blank and comment lines have been skipped by now, so their length is not reported.
    if (line.size() > InputFile::MAX_LINE_BYTES) {
      report.problem(file.name(), number, "line longer than " + std::to_string(InputFile::MAX_LINE_BYTES) + " bytes");
      break;
    }
    if (!splitFields(text, Separator::COMMA, fields) || fields.size() < 2 || fields.size() > 3 || fields[0].empty()) {
      report.problem(file.name(), number, "not a line PATTERN,CODE[,ROTATION]");
      continue;
    }
    const auto code = parseNumberField(fields[1]);
    if (!code || code->unit || !isTypeCode(code->value)) {
      report.problem(file.name(), number, "'" + fields[1] + "' is no type code 0..999");
      continue;
    }
    TypeRule rule{fields[0], code->value, 0};
    if (fields.size() == 3) {
      const auto rotation = parseNumberField(fields[2]);
      if (!rotation || rotation->unit || std::fabs(rotation->value) > 360) {
        report.problem(file.name(), number, "'" + fields[2] + "' is no rotation in degrees (-360..360)");
        continue;
      }
      rule.rotation = rotation->value;
    }
    // Tested before adding, so exactly MAX_RULES rules fit and the next valid one ends the
    // reading.
    if (codes.rules.size() == MAX_RULES) {
      report.problem(file.name(), number, "more than " + std::to_string(MAX_RULES) + " type codes");
      break;
    }
    codes.rules.push_back(std::move(rule));
  }
  return codes;
}

// Each rule is tried on both names before the next one, so an earlier match on the package wins
// over a later match on the value. The pointer returned leads into codes.rules and holds only
// while that list lives unchanged.
const TypeRule* typeRuleFor(const TypeCodes& codes, std::string_view value, std::string_view package) {
  for (const TypeRule& rule : codes.rules)
    if (globMatches(rule.pattern, value) || globMatches(rule.pattern, package)) return &rule;
  return nullptr;
}

}  // namespace chipplan
