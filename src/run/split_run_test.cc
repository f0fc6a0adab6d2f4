/*
 * Checks the wording of the split report and the text of one saved job against a board and a split
 * filled in by hand, so no splitting runs and the figures are fixed.
 */
#include "run/split_run.h"

#include <gtest/gtest.h>

#include "text/cp866.h"

namespace chipplan {
namespace {

// The report shows designators in code page 866, "?" for what it lacks, and
// the job files keep them as the board has them.
TEST(SplitReport, ShowsEachJobAndTheTotalsWithDesignatorsInTheCodePage) {
  WholeBoard board;
  board.baseHole = {10, 10};
  // Ω is outside code page 866 and the tab is a control character, so both are expected as "?".
  board.chips = {{"Д1", {20, 20}, {12, 0}}, {"Ω2", {30, 20}, {7.5, 1}}, {"U\t3", {200, 20}, {12, 0}}};
  BoardSplit split;
  // The first job's chips are {0, 1} but its order is {1, 0}: output that followed the order would
  // list Ω2 first and fail both comparisons.
  split.jobs = {{{0, 1}, {1, 0}, 40, true}, {{2}, {2}, 380, false}};
  split.total = 420;
  split.bound = 400;
  split.simplestTotal = 420;
  EXPECT_EQ(cp866ToUtf8(splitReport(board, split, "out/b")),
            "Разбиение платы на задания: микросхем 3, заданий 2\n"
            "Задание 1 (out/b-1.csv): микросхем 2, путь стола 40\n"
            "  обозначения: Д1 ?2\n"
            "  коды типов: 7.5 12\n"
            "Задание 2 (out/b-2.csv): микросхем 1, путь стола 380  (путь не доказан кратчайшим)\n"
            "  обозначения: U?3\n"
            "  коды типов: 12\n"
            "Общий путь стола : 420\n"
            "Нижняя граница   : 400  (не более чем на 5.0% выше оптимума)\n"
            "Простое разбиение по порядку файла : 420\n");
  EXPECT_EQ(splitJobText(board, split.jobs[0]),
            "# chipplan job: chip 0 is the base hole; x, y in table units; keyFlag 0 key up, 1 key down\n"
            "# chip 1: Д1\n"
            "# chip 2: Ω2\n"
            "chip,x,y,typeCode,keyFlag\n"
            "0,10,10,0,0\n"
            "1,20,20,12,0\n"
            "2,30,20,7.5,1\n");
}

}  // namespace
}  // namespace chipplan
