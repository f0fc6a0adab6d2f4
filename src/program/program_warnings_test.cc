/*
 * Runs programWarnings on small jobs and compares complete message lists, so a missing, extra or
 * misplaced warning fails. The helpers build jobs with one or two chips whose route is already
 * set, and the cases mostly vary the base hole to push one line past its form. Since moves are
 * measured from and to that hole, a distant one often affects several lines at once, and the
 * expected lists include those too.
 */
#include "program/program_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/job_builder.h"

namespace chipplan {
namespace {

using support::jobWithChips;

std::vector<std::string> messagesOf(const PlacementJob& job) {
  std::vector<std::string> messages;
  for (const ProgramWarning& warning : programWarnings(job)) messages.push_back(warning.message());
  return messages;
}

// One chip, visited as the route planner leaves it.
PlacementJob oneChip(SitePoint baseHole, SitePoint chip = {20, 30}) {
  // Type code 5 is whole, so warnings from these jobs can come only from the positions.
  PlacementJob job = jobWithChips({{chip.x, chip.y, 5, 0}}, baseHole);
  job.route[1] = 1;
  return job;
}

// Two chips visited out of order: chip 2 on program line 2, chip 1 on line 3.
PlacementJob twoChipsFrom(SitePoint baseHole) {
  PlacementJob job = support::twoChipsVisitedOutOfOrder();
  // Only the base hole moves. With X at 7040 the approach count is 7040 / 4.375, cut to 1609, and
  // the first step, to chip 2, comes to 1000 counts of 7.
  job.sites[0] = baseHole;
  return job;
}

// The approach line counts in 4.375 and the others in 7, so the same distance can overflow on one
// line and fit on another: 5000 gives 1142 on the approach, but the 4980 back to the chip at X 20
// is only 711. The boundary case uses 4370.625 = 999 * 4.375, the last count that fits, and puts
// the chip on the base hole so that the other moves are zero. For the return count, 7030 - 30 =
// 7000 gives exactly 1000.
TEST(ProgramWarnings, EachFaultOfTheFixedFormIsNamedOnTheLineItConcerns) {
  const std::string warning = "chipplan: warning: program line ";
  const struct {
    const char* name;
    PlacementJob job;
    std::vector<std::string> messages;
  } cases[] = {
      {"none", oneChip({10, 10}), {}},
      {"a negative base hole X",
       oneChip({-5, 10}),
       {warning + "1 (approach): the base hole's X is negative; the table cannot move there"}},
      {"a negative base hole Y",
       oneChip({10, -0.5}),
       {warning + "1 (approach): the base hole's Y is negative; the table cannot move there"}},
      {"the last chip left of the base hole",
       oneChip({100, 10}),
       {warning + "3 (return): the last chip lies left of the base hole; \"X-\" moves the table away from it"}},
      {"the last chip below the base hole",
       oneChip({10, 100}),
       {warning + "3 (return): the last chip lies below the base hole; \"Y-\" moves the table away from it"}},
      {"an approach count past three digits",
       oneChip({5000, 10}),
       {warning + "1 (approach): the X count 1142 does not fit its three digits",
        warning + "3 (return): the last chip lies left of the base hole; \"X-\" moves the table away from it"}},
      {"the last approach count that fits", oneChip({4370.625, 0}, {4370.625, 0}), {}},
      // A chip's line is its place in the route, and names the chip it visits.
      {"a chip's count past three digits",
       twoChipsFrom({7040, 5}),
       {warning + "1 (approach): the X count 1609 does not fit its three digits",
        warning + "2 (chip 2): the X count 1000 does not fit its three digits",
        warning + "4 (return): the last chip lies left of the base hole; \"X-\" moves the table away from it"}},
      {"a return count past three digits",
       oneChip({3000, 7030}, {20, 30}),
       {warning + "1 (approach): the Y count 1606 does not fit its three digits",
        warning + "2 (chip 1): the Y count 1000 does not fit its three digits",
        warning + "3 (return): the last chip lies left of the base hole; \"X-\" moves the table away from it",
        warning + "3 (return): the last chip lies below the base hole; \"Y-\" moves the table away from it",
        warning + "3 (return): the Y count 1000 does not fit its three digits"}},
      // The line keeps the rounded code; the table takes another cassette
      // than a code with a fraction seems to name.
      {"a type code with a fraction",
       [] {
         // Built here because oneChip fixes the type code at 5. The code 12.5 differs from its
         // whole part 12 and is printed rounded, as 013.
         PlacementJob job = jobWithChips({{20, 30, 12.5, 0}}, {10, 10});
         job.route[1] = 1;
         return job;
       }(),
       {warning + "2 (chip 1): the type code 12.5 is not a whole number; the line holds V013"}},
  };
  for (const auto& c : cases) EXPECT_EQ(messagesOf(c.job), c.messages) << c.name;
}

TEST(ProgramWarnings, AWarningKeepsItsLineAndKindApart) {
  const std::vector<ProgramWarning> warnings = programWarnings(twoChipsFrom({7040, 5}));
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[1].line, 2);
  EXPECT_EQ(warnings[1].kind, "chip 2");
  EXPECT_EQ(warnings[1].what, "the X count 1000 does not fit its three digits");
}

}  // namespace
}  // namespace chipplan

namespace chipplan {
namespace {

// The sheet shows each warning in the operator's words.
TEST(ProgramWarnings, EachSaysItInRussianToo) {
  PlacementJob fractional = support::jobWithChips({{20, 30, 12.5, 0}}, {10, 10});
  fractional.route[1] = 1;
  // This base hole gives three warnings: X count 1142 and the negative Y on the approach, then the
  // chip left of the hole on the return. The chip's Y of 30 is above -7, so nothing is said about
  // it lying below.
  PlacementJob far = support::jobWithChips({{20, 30, 5, 0}}, {5000, -7});
  far.route[1] = 1;
  std::vector<std::string> russian;
  for (const PlacementJob* job : {&fractional, &far})
    for (const ProgramWarning& warning : programWarnings(*job)) russian.push_back(warning.russian);
  EXPECT_EQ(russian, (std::vector<std::string>{
                         "Код ИМС 12.5 не целый: в строке стоит V013.",
                         "Число шагов по X, 1142, не помещается в три цифры строки.",
                         "Координата Y базового отверстия отрицательна: стол не может туда переместиться.",
                         "Последняя микросхема левее базового отверстия: «X-» в строке возврата уводит стол от "
                         "отверстия.",
                     }));
}

}  // namespace
}  // namespace chipplan
