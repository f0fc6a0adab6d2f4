/*
 * Walks the job in the order of its program lines and collects a warning wherever the fixed line
 * form cannot hold the move or the type code. programWarnings makes one Warnings collector per
 * line, and they all append to the same vector, so the result is sorted by line. The units and
 * signs must match those buildTableProgram uses, or the warnings would describe other lines than
 * the ones written.
 */
#include "program/program_warnings.h"

#include <cmath>
#include <utility>

#include "job/real.h"
#include "program/table_program.h"
#include "text/number_format.h"
#include "text/round_trip_text.h"
#include "text/warning_words.h"

namespace chipplan {

namespace {

constexpr double FIRST_WIDE_COUNT = 1000;

struct Axis {
  std::string_view name;
  double SitePoint::*coordinate;
  // Where a point on the lower side of the base hole lies.
  std::string_view lowerSide;
  std::string_view negativeBase, lastChipLower;  // in the operator's words
};
// X stands before Y, which also fixes the order of warnings within a line.
constexpr Axis AXES[] = {{"X", &SitePoint::x, "left of", NEGATIVE_BASE_X, LAST_CHIP_LEFT},
                         {"Y", &SitePoint::y, "below", NEGATIVE_BASE_Y, LAST_CHIP_BELOW}};

// Stamps one program line's number and kind on what it adds. It keeps a reference to the vector,
// which must outlive it.
class Warnings {
 public:
  explicit Warnings(int line, std::string kind, std::vector<ProgramWarning>& out)
      : line_(line), kind_(std::move(kind)), out_(out) {}

  void add(const std::string& what, const std::string& russian) { out_.push_back({line_, kind_, what, russian}); }

  // A count is three digits wide in the line's fixed form.
  void checkCount(std::string_view axis, double move, double unit) {
    // The fraction is dropped before the comparison: 5000 / 4.375 = 1142.86 gives 1142, while
    // 999.9 still counts as 999 and fits.
    const double count = wholePart(std::fabs(move) / unit);
    if (count < FIRST_WIDE_COUNT) return;
    const std::string digits(formatReal(count, 0, 0));
    add("the " + std::string(axis) + " count " + digits + " does not fit its three digits",
        WIDE_COUNT_START + std::string(axis) + ", " + digits + WIDE_COUNT_END);
  }

 private:
  int line_;
  std::string kind_;
  std::vector<ProgramWarning>& out_;
};

}  // namespace

std::string ProgramWarning::message() const {
  return "chipplan: warning: program line " + std::string(formatInt(line, 0)) + " (" + kind + "): " + what;
}

std::vector<ProgramWarning> programWarnings(const PlacementJob& job) {
  std::vector<ProgramWarning> found;
  const Int16 n = job.chipCount;
  const SitePoint base = job.sites[0];

  Warnings approach(1, "approach", found);
  for (const Axis& axis : AXES) {
    // A negative coordinate gets this warning alone; its count is not checked as well.
    if (base.*axis.coordinate < 0)
      approach.add("the base hole's " + std::string(axis.name) + " is negative; the table cannot move there",
                   std::string(axis.negativeBase));
    else
      approach.checkCount(axis.name, base.*axis.coordinate, APPROACH_COUNT_UNIT);
  }

  for (Int16 k = 1; k <= n; ++k) {
    const SitePoint from = job.sites[job.route[static_cast<Int16>(k - 1)]];
    const SitePoint to = job.sites[job.route[k]];
    Warnings step(k + 1, "chip " + std::string(formatInt(job.route[k], 0)), found);
    for (const Axis& axis : AXES) step.checkCount(axis.name, to.*axis.coordinate - from.*axis.coordinate, STEP_UNIT);
    // The cassette is chosen by the rounded code, which the operator may
    // not have meant.
    const double code = job.setups[job.route[k]].typeCode;
    if (code != wholePart(code)) {
      const std::string field(threeDigitField(code).view());
      step.add("the type code " + roundTripText(code) + " is not a whole number; the line holds V" + field,
               FRACTIONAL_CODE_START + roundTripText(code) + FRACTIONAL_CODE_END + field + ".");
    }
  }

  const SitePoint last = job.sites[job.route[n]];
  Warnings back(n + 2, "return", found);
  // The two checks are independent, so one axis can give both warnings, the side first and then
  // the count.
  for (const Axis& axis : AXES) {
    if (last.*axis.coordinate < base.*axis.coordinate)
      back.add("the last chip lies " + std::string(axis.lowerSide) + " the base hole; \"" + std::string(axis.name) +
                   "-\" moves the table away from it",
               std::string(axis.lastChipLower));
    back.checkCount(axis.name, base.*axis.coordinate - last.*axis.coordinate, STEP_UNIT);
  }
  return found;
}

}  // namespace chipplan
