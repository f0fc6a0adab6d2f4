// The program's warnings in the operator's words, for the job sheet; the
// lines on standard error stay English. UTF-8, each a sentence or the pieces
// it is built of around its numbers.
#pragma once

namespace chipplan {

inline constexpr char NEGATIVE_BASE_X[] =
    "Координата X базового отверстия отрицательна: стол не может туда переместиться.";
inline constexpr char NEGATIVE_BASE_Y[] =
    "Координата Y базового отверстия отрицательна: стол не может туда переместиться.";
// Around the axis and the count: "Число шагов по X, 1142, не помещается в три цифры строки."
inline constexpr char WIDE_COUNT_START[] = "Число шагов по ";
inline constexpr char WIDE_COUNT_END[] = ", не помещается в три цифры строки.";
inline constexpr char LAST_CHIP_LEFT[] =
    "Последняя микросхема левее базового отверстия: «X-» в строке возврата уводит стол от отверстия.";
inline constexpr char LAST_CHIP_BELOW[] =
    "Последняя микросхема ниже базового отверстия: «Y-» в строке возврата уводит стол от отверстия.";
// Around the code as typed and the three digits the line holds:
// "Код ИМС 12.5 не целый: в строке стоит V013."
inline constexpr char FRACTIONAL_CODE_START[] = "Код ИМС ";
inline constexpr char FRACTIONAL_CODE_END[] = " не целый: в строке стоит V";

}  // namespace chipplan
