/*
 * Encodes the planned job as text lines in job.programLines: the approach at 0, route step k at k,
 * the return at n + 1. Sites and route entries 1 to n must be filled in beforehand; route[0] is
 * set here.
 */
#include "program/table_program.h"

#include <cmath>

#include "job/real.h"
#include "text/cp866.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

// The letters X, Y, V, S, R, K and H are Latin; С, У and П are Cyrillic.
constexpr std::string_view APPROACH_TAIL = "SСУ2ПСПУС"_cp866;
constexpr std::string_view KEY_UP_TAIL = "SПСПУС"_cp866;
constexpr std::string_view KEY_DOWN_TAIL = "RПСПУС"_cp866;
constexpr std::string_view RETURN_TAIL = "SСУ2ПСKHПУС"_cp866;

}  // namespace

// The count uses countUnit but the remainder is always that of 7. So 20 in units of 7 gives 002
// and 20 - 14 = 6, "0026", while 10 in units of 4.375 gives 002 and 10 - 7 = 3, "0023".
Text displacementText(double value, double countUnit) {
  Text text = threeDigitField(wholePart(checkedReal(value / countUnit)));
  const double sevens = checkedReal(STEP_UNIT * wholePart(checkedReal(value / STEP_UNIT)));
  text += formatReal(checkedReal(value - sevens), 1, 0);
  return text;
}

std::string_view directionSign(double difference) { return difference < 0 ? "-" : "+"; }

void buildTableProgram(PlacementJob& job) {
  const Int16 n = job.chipCount;
  const SitePoint base = job.sites[0];

  Text& approach = job.programLines[0];
  approach = "X+";
  approach += displacementText(base.x, APPROACH_COUNT_UNIT);
  approach += "Y+";
  approach += displacementText(base.y, APPROACH_COUNT_UNIT);
  approach += APPROACH_TAIL;

  // Makes the first step start from the base hole, and with no chips makes the return a zero move.
  job.route[0] = 0;

  for (Int16 k = 1; k <= n; ++k) {
    const SitePoint from = job.sites[job.route[sub16(k, 1)]];
    const Int16 to = job.route[k];
    const double dx = checkedReal(job.sites[to].x - from.x);
    const double dy = checkedReal(job.sites[to].y - from.y);
    Text line("X");
    line += directionSign(dx);
    line += displacementText(std::fabs(dx), STEP_UNIT);
    line += "Y";
    line += directionSign(dy);
    line += displacementText(std::fabs(dy), STEP_UNIT);
    line += "V";
    line += threeDigitField(job.setups[to].typeCode);
    line += job.setups[to].keyFlag == 0 ? KEY_UP_TAIL : KEY_DOWN_TAIL;
    job.programLines[k] = line;
  }

  const SitePoint last = job.sites[job.route[n]];
  Text& back = job.programLines[add16(n, 1)];
  back = "X-";
  // The sign is fixed at "-", so only the distance is encoded here.
  back += displacementText(std::fabs(checkedReal(base.x - last.x)), STEP_UNIT);
  back += "Y-";
  back += displacementText(std::fabs(checkedReal(base.y - last.y)), STEP_UNIT);
  back += RETURN_TAIL;
}

}  // namespace chipplan
