// The type codes of chips, from a small file of PATTERN,CODE[,ROTATION]
// lines: which cassette code a value or package gets, and by how many
// degrees its footprint and its tape feed disagree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jobfile/job_file_report.h"
#include "ports/input_file.h"

namespace chipplan {

struct TypeRule {
  std::string pattern;
  double code = 0;
  // Degrees added to the part's angle.
  double rotation = 0;
};

struct TypeCodes {
  std::vector<TypeRule> rules;
};

// Reads the rules in their order; blank lines and lines starting with "#"
// are skipped. Each wrong line is a problem of the report.
TypeCodes readTypeCodes(InputFile& file, JobFileReport& report);

// The first rule whose pattern matches the value or else the package, or
// null.
const TypeRule* typeRuleFor(const TypeCodes& codes, std::string_view value, std::string_view package);

// Whether a type code lies in the cassette's 0..999.
constexpr bool isTypeCode(double code) { return code >= 0 && code <= 999; }

}  // namespace chipplan
